// The commands that talk to the data logger: download, recall, clock and
// interval.
#include "CommandSupport.h"
#include "Commands.h"
#include "MeterConnection.h"
#include "TerminalProgress.h"

#include "files/CaptureFile.h"
#include "logger/DataLogger.h"
#include "logger/MemoryDownload.h"
#include "logger/MemoryLayout.h"
#include "logger/StoredReadings.h"
#include "service/SetupExchanges.h"

#include <QTemporaryDir>

namespace lx742::cli {

namespace {

// Carries out the four commands that exchange data with the meter's logger: setting its clock,
// setting its interval, recalling the memory header and downloading the whole memory. Each one
// checks its arguments first, then opens a MeterConnection for transfer, and only then uses the
// session, which does not exist before a successful open. Recall and download hold a PortGuard
// while bytes move and report a PortError as a lost port. A download passes through the DataLogger
// before it is saved, and this function words the results that stop it.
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
    // These two give an empty text because runDownload deals with both before it asks for one.
    case DownloadResult::Complete:
    case DownloadResult::DataError:
        break;
    }
    return {};
}

} // namespace

int runClock(const QStringList &args, Environment &env) {
    Arguments a;
    QString why;
    // The flag --set-now is required, so a bare clock command is a usage error and leaves the
    // meter's clock alone.
    if (!parse(args, {"--port"}, {"--set-now"}, a, &why) || !(why = a.unexpected(0)).isEmpty() ||
        !(why = a.missing({"--port", "--set-now"})).isEmpty())
        return usageError(env, "clock", why);
    MeterConnection connection(env);
    if (const QString problem = connection.openForTransfer(a.options["--port"]); !problem.isEmpty())
        return failure(env, problem);
    MeterSession &session = connection.session();
    // A false result means the meter did not echo the command, and the user is told the clock was
    // not set.
    if (!SetupExchanges(session.context(), session.sender()).AdjustClock())
        return failure(env, "no echo from the meter: the clock was not set");
    return Done;
}

int runInterval(const QStringList &args, Environment &env) {
    Arguments a;
    QString why;
    if (!parse(args, {"--port"}, {}, a, &why) || !(why = a.unexpected(1, "MM:SS")).isEmpty() ||
        !(why = a.missing({"--port"})).isEmpty())
        return usageError(env, "interval", why);
    const QStringList fields = a.positional[0].split(':');
    // Exactly two fields are needed: 00:30 is passed on to the parser, while 30 or 1:00:00 becomes
    // an empty value without being parsed.
    const std::optional<RecordingInterval> interval =
        fields.size() == 2 ? RecordingInterval::parse(fields[0], fields[1]) : std::nullopt;
    // A bad interval is refused before the port is opened, so a typing mistake never disturbs the
    // meter.
    if (!interval)
        return usageError(
            env, "interval",
            QString("%1 is not a recording interval: MM:SS from 00:01 to 01:60").arg(a.positional[0]));
    MeterConnection connection(env);
    if (const QString problem = connection.openForTransfer(a.options["--port"]); !problem.isEmpty())
        return failure(env, problem);
    MeterSession &session = connection.session();
    if (!SetupExchanges(session.context(), session.sender()).AdjustInterval(*interval))
        return failure(env, "no echo from the meter: the interval was not set");
    return Done;
}

int runRecall(const QStringList &args, Environment &env) {
    Arguments a;
    QString why;
    if (!parse(args, {"--port", "--out"}, {}, a, &why) || !(why = a.unexpected(0)).isEmpty() ||
        !(why = a.missing({"--port"})).isEmpty())
        return usageError(env, "recall", why);
    TerminalProgress progress(env);
    // Shown before the connection is opened, because the search and the settling time come first
    // and would otherwise pass in silence.
    progress.preparing(true);
    MeterConnection connection(env);
    if (const QString problem = connection.openForTransfer(a.options["--port"]); !problem.isEmpty()) {
        // Clears the waiting text so that the error line starts on an empty line of the terminal.
        progress.preparing(false);
        return failure(env, problem);
    }
    MeterSession &session = connection.session();
    QByteArray image;
    try {
        // The guard lives only inside the try block, so the port use ends before the bytes are
        // decoded and written out.
        PortGuard guard(session.context(), PortUse::Recall);
        MemoryDownload(session.context(), session.sender()).RecallHeader(guard, image, progress);
    } catch (const PortError &) {
        return failure(env, "the port was lost");
    }
    // A partial header is refused here, so storedReadings is given at least kRecallBytes bytes.
    if (image.size() < MemoryLayout::kRecallBytes)
        return failure(env, QString("short read: %1 of %2 bytes of the memory header")
                                .arg(image.size())
                                .arg(MemoryLayout::kRecallBytes));
    std::vector<QStringList> rows;
    for (const StoredReading &reading : storedReadings(image))
        rows.push_back(captureRowTexts(reading, env.conventions));
    // Without --out the same rows go to standard output, separated by tabs, and no file is made.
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
    // Declared before the logger, which asks for its path through a reference, so the folder
    // outlives it. The folder and its contents are removed when the command returns.
    QTemporaryDir folder;
    DataLogger logger([&folder] { return folder.path(); });

    // Finding the meter and letting it settle take seconds before the
    // first block; the terminal hears why it waits.
    TerminalProgress progress(env);
    progress.preparing(true);
    MeterConnection connection(env);
    if (const QString problem = connection.openForTransfer(a.options["--port"]); !problem.isEmpty()) {
        progress.preparing(false);
        return failure(env, problem);
    }
    MeterSession &session = connection.session();
    try {
        PortGuard guard(session.context(), PortUse::Download);
        QByteArray image;
        int lastAddress = 0;
        DownloadResult result;
        result = MemoryDownload(session.context(), session.sender())
                     .DownloadMemory(guard, image, lastAddress, progress);
        // A lost port or an interruption keeps its own result; the image is then incomplete and is
        // not handed to the logger. Any other result may be replaced by what the logger finds,
        // such as DataError.
        if (result != DownloadResult::PortLost && result != DownloadResult::Cancelled) {
            bool folderFailed = false;
            result = logger.acceptDownload(result, image, lastAddress, env.platform->now(),
                                           &folderFailed);
        }
        if (result == DownloadResult::DataError) {
            // BadSetIndex counts from 0 and the user's set numbers from 1, so index 4 is reported
            // as set 5.
            const int number = logger.badSet().BadSetIndex + 1;
            // Repair changes the meter's memory, so it needs the user's explicit flag. Without it
            // the damage is only reported.
            if (!a.flags.contains("--repair"))
                return failure(env, QString("damaged data set %1").arg(number));
            int failedAt = -1;
            const MemoryDownload::RepairResult repaired =
                MemoryDownload(session.context(), session.sender())
                    .RepairHeader(logger.badSet(), [&failedAt](int address) {
                        // Keeps the first address that failed and ignores later ones: failures at
                        // 512 and then 768 are reported as 512. The starting value -1 means none
                        // failed.
                        if (failedAt < 0)
                            failedAt = address;
                    });
            if (repaired == MemoryDownload::RepairResult::PortLost)
                return failure(env, QString("damaged data set %1; the port was lost during "
                                            "the repair")
                                        .arg(number));
            if (failedAt >= 0)
                return failure(env, QString("damaged data set %1; the repair failed at address %2")
                                        .arg(number)
                                        .arg(failedAt));
            // Even a repair that worked ends as a failure, since no file has been saved. The user
            // has to power the meter off and on and then download again.
            return failure(env, QString("damaged data set %1 dropped from the meter's memory; "
                                        "power the meter off and on before recording or "
                                        "loading again")
                                    .arg(number));
        }
        // Past this point the result is Complete, the only one that leads to a saved file.
        if (result != DownloadResult::Complete)
            return failure(env, downloadFailure(result));
    } catch (const PortError &) {
        return failure(env, "the port was lost");
    }
    SaveError error = SaveError::None;
    // Saving comes after the try block, so the port guard is already gone when the file is
    // written.
    if (!logger.SaveDataSetCollection(out, &error))
        return failure(env, QString("cannot write %1: %2").arg(out, saveErrorText(error)));
    return Done;
}

} // namespace lx742::cli
