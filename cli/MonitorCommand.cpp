// The monitor command: the arguments and the words around the core's monitor.
#include "AlarmArguments.h"
#include "CommandSupport.h"
#include "Commands.h"
#include "MeterConnection.h"
#include "MonitorAlarmWords.h"
#include "MonitorStatusWords.h"

#include "monitor/Alarms.h"
#include "monitor/DayFileWriter.h"
#include "monitor/Monitor.h"
#include "monitor/OldDayFiles.h"

#include <csignal>

namespace lx742::cli {

namespace {

// Used when --sync is not given.
constexpr int kDefaultSyncSeconds = 10;

// What the monitor reports, one line each.
class MonitorWords : public MonitorObserver {
public:
    MonitorWords(Environment &env, const QString &dir) : env_(env), dir_(dir) {}

    void meterFound(const QString &path, bool again) override {
        line(env_.out, QString(again ? "the meter is back on %1" : "the meter is on %1").arg(path));
    }
    void meterLost(const QString &path) override {
        line(env_.out, QString("the meter went away from %1; looking for it").arg(path));
    }
    void meterAbsent(const QString &path, const MeterStart &why, int retryMs) override {
        // Whole seconds only: 5000 ms reads as 5 s, and 1500 ms would read as 1 s.
        line(env_.out, QString("%1; looking for it again every %2 s")
                           .arg(MeterConnection::problemText(why, path))
                           .arg(retryMs / 1000));
    }
    void writeFailed(SaveError error) override {
        // The limit counts readings, and the division takes two of them to the second: 86400
        // readings would be 43200 s, told as 12 h. Integer division drops a part of an hour.
        line(env_.err,
             QString("cannot write the day file in %1: %2; readings wait in memory, up to %3 h")
                 .arg(dir_, saveErrorText(error))
                 .arg(DayFileWriter::kWaitingReadings / 2 / 3600));
    }
    void writeResumed() override {
        line(env_.err, QString("the day file in %1 is written again").arg(dir_));
    }
    void readingsUnwritten(int count) override {
        line(env_.err,
             QString("%1 readings could not be written to %2 and are lost").arg(count).arg(dir_));
    }

private:
    Environment &env_;
    QString dir_;
};

} // namespace

int runMonitor(const QStringList &args, Environment &env) {
    QStringList rest = args;
    QString why;
    // The alarm arguments are taken out of the copy first, because the parse below is not told of
    // them and sees only what is left in rest.
    const std::optional<AlarmSettings> alarmSettings = takeAlarmArguments(rest, &why);
    if (!alarmSettings)
        return usageError(env, "monitor", why);
    Arguments a;
    // The port and the folder have no default, and a bare word without an option is refused.
    if (!parse(rest, {"--port", "--dir", "--sync", "--keep-days"}, {}, a) ||
        !a.positional.isEmpty() || !a.options.count("--port") || !a.options.count("--dir"))
        return usageError(env, "monitor");
    MonitorSettings settings;
    settings.port = a.options["--port"];
    settings.folder = a.options["--dir"];
    settings.syncSeconds = kDefaultSyncSeconds;
    if (a.options.count("--sync")) {
        bool ok = false;
        settings.syncSeconds = a.options["--sync"].toInt(&ok);
        // Text that is no number clears ok; zero and negative numbers convert well and need the
        // second test.
        if (!ok || settings.syncSeconds < 1)
            return usageError(env, "monitor");
    }
    // Zero can only mean that the option was absent, since a typed 0 is refused below.
    int keepDays = 0; // all
    if (a.options.count("--keep-days")) {
        bool ok = false;
        keepDays = a.options["--keep-days"].toInt(&ok);
        if (!ok || keepDays < 1)
            return usageError(env, "monitor");
    }
    // The monitor is given the addresses of its observers, so they are locals of this function and
    // live until run() has returned.
    Monitor monitor(*env.platform, env.openPort, settings);
    monitor.setAdapterFinder(env.adapterFinder);
    MonitorWords words(env, settings.folder);
    monitor.addObserver(&words);
    // Empty unless --keep-days was given, yet declared at this level so that the observer outlasts
    // the block that fills it.
    std::optional<OldDayFiles> oldDayFiles;
    if (keepDays > 0) {
        oldDayFiles.emplace(settings.folder, keepDays);
        monitor.addObserver(&*oldDayFiles);
    }
    // Declared before the alarms, which are handed it as their report, so it is destroyed after
    // them.
    MonitorAlarmWords alarmWords(env, settings.folder, alarmSettings->program);
    std::optional<Alarms> alarms;
    // Without rules there is no alarm observer, and the status below gets a null pointer and
    // leaves out its alarm lines.
    if (!alarmSettings->rules.empty()) {
        alarms.emplace(settings.folder, *alarmSettings, alarmWords);
        monitor.addObserver(&*alarms);
    }
    // After the alarms: the status tells their state after the same pass.
    MonitorStatusWords status(env, monitor, alarms ? &*alarms : nullptr, settings.folder);
    monitor.addObserver(&status);
    // Past a file size limit (a service's, say) a write then fails as on a
    // full disk and the readings wait, where the signal would end the monitor.
    std::signal(SIGXFSZ, SIG_IGN);
    const Monitor::Outcome outcome = monitor.run(env.interrupted);
    // Done for every outcome, before an error can return, and while alarmWords can still tell what
    // finish() reports.
    if (alarms)
        alarms->finish(env.platform->now(), env.platform->tickMs());
    switch (outcome) {
    // An asked-for stop, by Ctrl+C or SIGTERM, is a success; the two folder outcomes end the
    // command as failures.
    case Monitor::Outcome::Stopped:
        break;
    case Monitor::Outcome::FolderNotWritable:
        return failure(env, QString("cannot write to the folder %1").arg(settings.folder));
    case Monitor::Outcome::FolderLocked:
        return failure(env, QString("another monitor is writing to %1").arg(settings.folder));
    }
    return Done;
}

} // namespace lx742::cli
