// The commands that read a collection file: sets and export.
#include "CollectionReader.h"
#include "CommandSupport.h"
#include "Commands.h"
#include "FigureArguments.h"

#include "files/GraphTextWriter.h"
#include "files/GridTextWriter.h"
#include "logger/DataSetPoints.h"
#include "logger/DataSetSummary.h"

#include <QFileInfo>

namespace lx742::cli {

namespace {

// PATH with the set number before its extension: out.csv -> out3.csv.
QString numberedPath(const QString &path, int number) {
    // QFileInfo looks for the suffix in the file name alone, so a dot in a folder's name does not
    // count: "a.b/out" becomes "a.b/out3".
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    if (suffix.isEmpty())
        return path + QString::number(number);
    // The extra 1 takes off the dot, which is put back after the number. For "out.csv" that leaves
    // 7 - 3 - 1 = 3 characters, "out". Of several suffixes the last one counts: "a.tar.gz" gives
    // "a.tar3.gz".
    return path.left(path.size() - suffix.size() - 1) + QString::number(number) + "." + suffix;
}

} // namespace

int runSets(const QStringList &args, Environment &env) {
    Arguments a;
    QString why;
    // The order matters: the positional arguments are looked at after parse has succeeded, and why
    // holds the reason of whichever check failed. Reading a.positional[0] below relies on this
    // check.
    if (!parse(args, {"--criterion"}, {}, a, &why) || !(why = a.unexpected(1, "FILE.rec")).isEmpty())
        return usageError(env, "sets", why);
    // Without the option the first named criterion is used, so an empty result means that the
    // given text could not be understood.
    const std::optional<NoiseCriterion> criterion =
        a.options.count("--criterion") ? criterionArgument(a.options["--criterion"])
                                       : namedCriteria().front();
    if (!criterion)
        return usageError(env, "sets",
                          QString("--criterion %1 is not a criterion").arg(a.options["--criterion"]));
    CollectionReader collection;
    const QString problem = collection.open(a.positional[0], env);
    if (!problem.isEmpty())
        return failure(env, problem);
    for (const QString &text :
         dataSetSummaryLines(collection.store(), env.conventions, '\t', *criterion))
        line(env.out, text);
    return Done;
}

int runExport(const QStringList &args, Environment &env) {
    const char *command = "export";
    Arguments a;
    QString why;
    if (!parse(args, {"--set", "--format", "--out"}, {}, a, &why) ||
        !(why = a.unexpected(1, "FILE.rec")).isEmpty() ||
        !(why = a.missing({"--set", "--format", "--out"})).isEmpty())
        return usageError(env, command, why);
    const QString format = a.options["--format"];
    if (format != "txt" && format != "csv")
        return usageError(env, command, QString("--format %1: txt or csv").arg(format));
    const QString setText = a.options["--set"];
    bool numeric = false;
    const int number = setText.toInt(&numeric);
    // From here on numeric alone tells the two cases apart: true is one set with a number of 1 or
    // more, false is "all".
    if (setText != "all" && (!numeric || number < 1))
        return usageError(env, command,
                          QString("--set %1: a set number (1, 2, ...) or all").arg(setText));

    CollectionReader collection;
    const QString problem = collection.open(a.positional[0], env);
    if (!problem.isEmpty())
        return failure(env, problem);
    const DataSetStore &store = collection.store();
    if (numeric && number > store.size())
        return failure(env, QString("%1 holds %2 data sets, not %3")
                                .arg(a.positional[0])
                                .arg(store.size())
                                .arg(number));

    const char separator = format == "txt" ? '\t' : csvSeparator(env.conventions).toLatin1();
    const GraphTextWriter writer(env.conventions, separator);
    // Set 3 gives first = last = 2 and a single pass. All of 5 sets gives 0 to 4. An empty store
    // gives last = -1, so the loop does not run and the command ends as done without writing a
    // file.
    const int first = numeric ? number - 1 : 0;
    const int last = numeric ? number - 1 : store.size() - 1;
    for (int k = first; k <= last; ++k) {
        const DataSetPoints points(store, k);
        // One chosen set keeps the path exactly as given. With "all" each set needs a name of its
        // own, or every file would overwrite the one before.
        const QString out = numeric ? a.options["--out"] : numberedPath(a.options["--out"], k + 1);
        // The line range counts from 1 and includes its end. A failed write ends the command at
        // once, and the files of earlier sets stay where they are.
        const GraphTextWriter::Result written =
            writer.WriteGraphText(points, out, LineRange{1, points.count()});
        // A set without readings leaves no file.
        if (written.outcome != GraphTextWriter::Outcome::Written &&
            written.outcome != GraphTextWriter::Outcome::NothingToWrite)
            return failure(env, QString("cannot write %1").arg(out));
    }
    return Done;
}

} // namespace lx742::cli
