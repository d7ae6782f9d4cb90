// The commands that talk to the data logger: download, recall, clock and
// interval.
#include "CommandSupport.h"
#include "Commands.h"
#include "MeterConnection.h"
#include "TerminalProgress.h"

#include "files/CaptureFile.h"
#include "logger/DataLogger.h"
#include "logger/MemoryLayout.h"

#include <QTemporaryDir>
#include <functional>
#include <optional>

namespace lx742::cli {

namespace {

QString downloadFailure(DownloadResult result) {
    switch (result) {
    case DownloadResult::TooManySets:
        return "memory error: more than 4000 data sets";
    case DownloadResult::Short:
        return "short read: the meter sent fewer bytes than announced";
    case DownloadResult::SizeUnreadable:
        return "the meter's memory size could not be read";
    case DownloadResult::NoEcho:
        return "no echo from the meter";
    case DownloadResult::NoSets:
        return "there is no recorded data in the meter's memory";
    case DownloadResult::PortLost:
        return "the port was lost";
    case DownloadResult::Cancelled:
        return "interrupted";
    // These two have no text here: runDownload deals with a data error before it asks for one, and
    // does not ask after a complete download. Without a default label, a compiler that warns about
    // unhandled enumerators points out a new result.
    case DownloadResult::Complete:
    case DownloadResult::DataError:
        break;
    }
    return {};
}

// One attempt, repaired when the user asked for it; what the download met.
class TerminalDownload : public DownloadListener {
public:
    // The progress is kept by reference and must outlive this object; runDownload declares it
    // first.
    TerminalDownload(Progress &progress, bool repair) : progress_(progress), repair_(repair) {}
    Progress &progress() override { return progress_; }
    // The answer is fixed by --repair before the download starts, so nobody is asked at the
    // terminal while the meter waits.
    DownloadNext attemptEnded(const DownloadAttempt &) override {
        return repair_ ? DownloadNext::Repair : DownloadNext::Stop;
    }
    void repairWriteFailed(int address) override {
        // Later failures do not replace the first address. The test is for below 0, so a failure
        // at address 0 is kept as well.
        if (failedAt < 0)
            failedAt = address;
    }
    void repaired(MemoryDownload::RepairResult result) override { repair = result; }

    // Stays empty until a repair has reported its end, which is how runDownload tells "no repair"
    // from a repair with a result. The wish for a repair is repair_.
    std::optional<MemoryDownload::RepairResult> repair;
    // The first address the meter did not echo a write to.
    int failedAt = -1;

private:
    Progress &progress_;
    bool repair_;
};

// One of the setup's actions on the meter behind port; notDone says what
// did not happen when the meter did not echo.
int runSetupAction(Environment &env, const QString &port,
                   const std::function<CommandOutcome(MeterSession &)> &action,
                   const QString &notDone) {
    // Living on the stack, the connection closes the link on every return below, failures
    // included.
    MeterConnection connection(env);
    if (const QString problem = connection.openForTransfer(port); !problem.isEmpty())
        return failure(env, problem);
    const CommandOutcome outcome = action(connection.session());
    // The refusal is looked at before done, so that a command the session turned down is reported
    // with its own reason and not as a missing echo.
    if (outcome.refusal != Refusal::None)
        return failure(env, connection.refusalText(outcome.refusal));
    if (!outcome.done)
        return failure(env, "no echo from the meter: " + notDone);
    return Done;
}

} // namespace

// The flag --set-now is demanded like the port, so a bare clock command is a usage error and
// cannot change the meter's clock by accident.
int runClock(const QStringList &args, Environment &env) {
    Arguments a;
    QString why;
    if (!parse(args, {"--port"}, {"--set-now"}, a, &why) || !(why = a.unexpected(0)).isEmpty() ||
        !(why = a.missing({"--port", "--set-now"})).isEmpty())
        return usageError(env, "clock", why);
    return runSetupAction(
        env, a.options["--port"], [](MeterSession &session) { return session.adjustClock(); },
        "the clock was not set");
}

int runInterval(const QStringList &args, Environment &env) {
    Arguments a;
    QString why;
    if (!parse(args, {"--port"}, {}, a, &why) || !(why = a.unexpected(1, "MM:SS")).isEmpty() ||
        !(why = a.missing({"--port"})).isEmpty())
        return usageError(env, "interval", why);
    const QStringList fields = a.positional[0].split(':');
    // The number of fields is tested before they are indexed: "05:00" splits into "05" and "00",
    // while "5" and "1:2:3" end as an empty interval and a usage error.
    const std::optional<RecordingInterval> interval =
        fields.size() == 2 ? RecordingInterval::parse(fields[0], fields[1]) : std::nullopt;
    if (!interval)
        return usageError(env, "interval",
                          QString("%1 is not a recording interval: MM:SS from 00:01 to 01:60")
                              .arg(a.positional[0]));
    // The action may hold the interval by reference because runSetupAction calls it before
    // returning and does not keep it.
    return runSetupAction(
        env, a.options["--port"],
        [&interval](MeterSession &session) { return session.adjustInterval(*interval); },
        "the interval was not set");
}

int runRecall(const QStringList &args, Environment &env) {
    Arguments a;
    QString why;
    if (!parse(args, {"--port", "--out"}, {}, a, &why) || !(why = a.unexpected(0)).isEmpty() ||
        !(why = a.missing({"--port"})).isEmpty())
        return usageError(env, "recall", why);
    TerminalProgress progress(env);
    // The notice starts before the port is opened, since connecting already takes time. A failure
    // to connect and a refusal both switch it off again before their message is printed.
    progress.preparing(true);
    MeterConnection connection(env);
    if (const QString problem = connection.openForTransfer(a.options["--port"]);
        !problem.isEmpty()) {
        progress.preparing(false);
        return failure(env, problem);
    }
    const RecallOutcome outcome = connection.session().recall(progress);
    if (outcome.refusal != Refusal::None) {
        progress.preparing(false);
        return failure(env, connection.refusalText(outcome.refusal));
    }
    const int bytes = outcome.recalled.bytes;
    // A partial header is refused as a whole, before any row is made: nothing is printed or saved
    // from it.
    if (bytes < MemoryLayout::kRecallBytes)
        return failure(env, QString("short read: %1 of %2 bytes of the memory header")
                                .arg(bytes)
                                .arg(MemoryLayout::kRecallBytes));
    std::vector<QStringList> rows;
    // The rows are built once for both ways out, so the terminal and the saved file show the same
    // texts in the user's conventions.
    for (const StoredReading &reading : outcome.recalled.readings)
        rows.push_back(captureRowTexts(reading, env.conventions));
    // Unlike in download, --out is optional here; without it the rows are printed with tabs
    // between the fields.
    if (!a.options.count("--out")) {
        for (const QStringList &row : rows)
            line(env.out, row.join('\t'));
        return Done;
    }
    const QString out = a.options["--out"];
    if (const SaveError error = CaptureFile::save(out, rows); error != SaveError::None)
        return failure(env, QString("cannot write %1: %2").arg(out, saveErrorText(error)));
    return Done;
}

int runDownload(const QStringList &args, Environment &env) {
    Arguments a;
    QString why;
    if (!parse(args, {"--port", "--out"}, {"--repair"}, a, &why) ||
        !(why = a.unexpected(0)).isEmpty() || !(why = a.missing({"--port", "--out"})).isEmpty())
        return usageError(env, "download", why);
    const QString out = a.options["--out"];
    QTemporaryDir folder;
    // The logger asks for the folder's path through a reference, so folder must be declared first
    // and thereby destroyed last. QTemporaryDir removes the folder on return, which is why the
    // collection has to be saved to out before that.
    DataLogger logger([&folder] { return folder.path(); });

    // Finding the meter and letting it settle take seconds before the
    // first block; the terminal hears why it waits.
    TerminalProgress progress(env);
    progress.preparing(true);
    // Declared after the logger and the progress, the connection is destroyed before them, so the
    // link is closed while both still exist.
    MeterConnection connection(env);
    if (const QString problem = connection.openForTransfer(a.options["--port"]);
        !problem.isEmpty()) {
        progress.preparing(false);
        return failure(env, problem);
    }
    TerminalDownload download(progress, a.flags.contains("--repair"));
    const DownloadOutcome outcome = connection.session().download(logger, download);
    if (outcome.refusal != Refusal::None) {
        progress.preparing(false);
        return failure(env, connection.refusalText(outcome.refusal));
    }
    // A data error is handled apart because its message depends on how far a repair got. The index
    // counts from 0, so BadSetIndex 1 is reported as data set 2.
    if (outcome.result == DownloadResult::DataError) {
        const int number = logger.badSet().BadSetIndex + 1;
        if (!download.repair)
            return failure(env, QString("damaged data set %1").arg(number));
        // The lost port is tested ahead of the failed address, so when both apply the user reads
        // about the port.
        if (*download.repair == MemoryDownload::RepairResult::PortLost)
            return failure(env, QString("damaged data set %1; the port was lost during "
                                        "the repair")
                                    .arg(number));
        if (download.failedAt >= 0)
            return failure(env, QString("damaged data set %1; the repair failed at address %2")
                                    .arg(number)
                                    .arg(download.failedAt));
        // Even a repair that went through ends as a failure: the damaged set is gone from the
        // meter, and no file is written to out in this run.
        return failure(env, QString("damaged data set %1 dropped from the meter's memory; "
                                    "power the meter off and on before recording or "
                                    "loading again")
                                .arg(number));
    }
    if (outcome.result != DownloadResult::Complete)
        return failure(env, downloadFailure(outcome.result));
    SaveError error = SaveError::None;
    if (!logger.SaveDataSetCollection(out, &error))
        return failure(env, QString("cannot write %1: %2").arg(out, saveErrorText(error)));
    return Done;
}

} // namespace lx742::cli
