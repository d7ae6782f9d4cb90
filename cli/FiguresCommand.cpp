// The figures command: the noise figures of every recording in a file.
#include "CommandSupport.h"
#include "Commands.h"
#include "FigureArguments.h"
#include "FigureReport.h"
#include "FigureSources.h"

#include <QJsonDocument>

namespace lx742::cli {

namespace {

const char kCommand[] = "figures";

} // namespace

int runFigures(const QStringList &args, Environment &env) {
    QStringList rest = args;
    QStringList criteria;
    // This must run before parse, because --criterion is not among the options parse is told
    // about; takeRepeated collects its values and leaves the others in rest.
    if (!takeRepeated(rest, "--criterion", criteria))
        return usageError(env, kCommand);
    NoiseFigureOptions options;
    for (const QString &text : criteria) {
        const std::optional<NoiseCriterion> c = criterionArgument(text);
        if (!c)
            return usageError(env, kCommand);
        options.criteria.push_back(*c);
    }
    Arguments a;
    if (!parse(rest, {"--set", "--shift", "--threshold", "--gap"}, {"--json"}, a) ||
        a.positional.size() != 1)
        return usageError(env, kCommand);
    // The named criteria stand in when none was given. A single --criterion therefore replaces the
    // whole default list instead of adding to it.
    if (options.criteria.empty())
        options.criteria = namedCriteria();
    int number = 0; // 0: all
    if (a.options.count("--set") && a.options["--set"] != "all") {
        bool numeric = false;
        number = a.options["--set"].toInt(&numeric);
        // Numbers below 1 are refused, so that 0 can keep meaning all sets in the checks further
        // down.
        if (!numeric || number < 1)
            return usageError(env, kCommand);
    }
    if (a.options.count("--shift")) {
        options.shiftHours = numberArgument(a.options["--shift"]);
        // The shift must lie above 0 and at most at 24: 24 passes, 0 does not. The empty optional
        // is tested first, since the comparisons read its value.
        if (!options.shiftHours || *options.shiftHours <= 0 || *options.shiftHours > 24)
            return usageError(env, kCommand);
    }
    if (a.options.count("--threshold")) {
        options.threshold = numberArgument(a.options["--threshold"]);
        if (!options.threshold)
            return usageError(env, kCommand);
    }
    if (a.options.count("--gap")) {
        const std::optional<double> gap = numberArgument(a.options["--gap"]);
        // A gap of 0 is accepted, a negative one is not. Without the option the default in
        // NoiseFigureOptions stays.
        if (!gap || *gap < 0)
            return usageError(env, kCommand);
        options.mergeGapSeconds = *gap;
    }
    const bool asJson = a.flags.contains("--json");

    const QString fileName = a.positional[0];
    std::vector<FigureSource> sources;
    const QString problem = readFigureSources(fileName, env, sources);
    if (!problem.isEmpty())
        return failure(env, problem);
    // Known only after reading: --set 4 on a file with 3 sets fails here, before a line is
    // printed. A text or graph file holds one set, so --set 1 works on it and --set 2 fails.
    if (number > int(sources.size()))
        return failure(
            env,
            QString("%1 holds %2 data sets, not %3").arg(fileName).arg(sources.size()).arg(number));
    bool first = true;
    for (const FigureSource &source : sources) {
        if (number != 0 && source.set != number)
            continue;
        const NoiseFigures figures = noiseFigures(source.readings, options);
        // Each recording becomes one compact object on a line of its own, so the output can be
        // read line by line; the blank line between recordings belongs to the text form.
        if (asJson) {
            line(env.out, QString::fromUtf8(QJsonDocument(figureReportJson(source, figures))
                                                .toJson(QJsonDocument::Compact)));
            continue;
        }
        // The blank line goes before each printed recording except the first, so a single chosen
        // set has none around it.
        if (!first)
            line(env.out, "");
        first = false;
        for (const QString &text : figureReportLines(source, figures, env.conventions))
            line(env.out, text);
    }
    return Done;
}

} // namespace lx742::cli
