/*
 * Runs lx742-cli monitor with alarms on virtual time and checks what it says, writes and starts.
 * The monitor polls env.interrupted, and the test uses that poll to act in the middle of a run: it
 * changes the meter's level, asks for the status, or runs monitor-status beside the running
 * monitor. What happened is then read from the output, the alarms file in the monitor's folder and
 * a file written by the program that the alarm starts.
 */
#include "CliCommands.h"
#include "VirtualEnvironment.h"
#include "SimulatedMeter.h"
#include "SimulatedPort.h"
#include "VirtualPlatform.h"
#include "support/PinnedTimeZone.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sstream>

using namespace lx742;

namespace {

constexpr const char *kPort = "/dev/ttySIM0";

// Empty parts are dropped, so the line end that closes a text does not count as one more line.
QStringList linesOf(const QString &text) {
    return text.split('\n', Qt::SkipEmptyParts);
}
// A file that cannot be opened gives no lines, which the size checks then report before any line
// is used.
QStringList fileLines(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? linesOf(QString::fromUtf8(f.readAll())) : QStringList();
}

// lx742-cli monitor with alarms on virtual time against the simulated
// meter, whose level the test sets; at chosen moments the test asks for the
// status, as a signal and as lx742-cli monitor-status does.
class MonitorAlarmsAndStatusTest : public ::testing::Test {
protected:
    MonitorAlarmsAndStatusTest() {
        meter.setWander(false);
        // 60.0 dB, below both alarm thresholds, so a run starts quiet.
        meter.state().reading = 600;
        test::useVirtualMachine(env, platform, out, err);
        test::openTheMeterOn(env, platform, meter, kPort);
        // The request is cleared as it is read, so one request gives one status however often the
        // monitor asks.
        env.statusRequested = [this] { return std::exchange(statusAsked, false); };
    }
    int monitor(const QStringList &extra, qint64 endMs,
                const std::map<qint64, std::function<void()>> &events = {}) {
        auto next = events.begin();
        // The map keeps the events in order of time, so one iterator is enough. The loop runs
        // every event that has come due since the last poll, each of them once, and from endMs on
        // the monitor is told to stop.
        env.interrupted = [&, endMs] {
            while (next != events.end() && platform.tickMs() >= next->first)
                (next++)->second();
            return platform.tickMs() >= endMs;
        };
        return cli::run(QStringList{"monitor", "--port", kPort, "--dir", dir.path()} + extra, env);
    }
    // lx742-cli monitor-status DIR: its status and what it printed.
    std::pair<int, QString> monitorStatus() {
        // The copy shares the platform and the rest with the running monitor but prints elsewhere,
        // so a call from within an event leaves the monitor's own output alone. Both streams go to
        // one text, so an error is caught as well.
        std::ostringstream said;
        cli::Environment other = env;
        other.out = &said;
        other.err = &said;
        const int status = cli::run({"monitor-status", dir.path()}, other);
        return {status, QString::fromStdString(said.str())};
    }

    // Declared first, so the zone is set before the other members are built and is kept until they
    // are gone.
    const test::PinnedTimeZone zone{"CET-1CEST,M3.5.0,M10.5.0/3"};
    sim::VirtualPlatform platform; // 2026-12-15 10:00
    sim::SimulatedMeter meter;
    std::ostringstream out;
    std::ostringstream err;
    cli::Environment env;
    QTemporaryDir dir;
    bool statusAsked = false;
};

TEST_F(MonitorAlarmsAndStatusTest, AnAlarmIsSaidWrittenAndRunAndTheStatusTellsIt) {
    // The program lives apart from the monitor's folder.
    QTemporaryDir tools;
    const QString said = tools.filePath("said");
    const QString program = tools.filePath("notify");
    {
        // The inner block closes the file before the monitor runs: Linux refuses to execute a file
        // that is still open for writing. The script puts each argument on a line of its own and
        // overwrites the file at each call.
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + QFile::encodeName(said) + "'\n");
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QString data = dir.path();
    std::pair<int, QString> whileRunning;
    // The 10 s level is an energy mean, so after the rise to 70.0 at 20 s it passes 65 once about
    // 2.5 s of the louder level are in it. After the fall at 60 s it drops below 63 about 9 s
    // later, well before the end at 90 s.
    EXPECT_EQ(monitor({"--alarm", "LAeq,10s>65", "--alarm", "LCeq,1min>80",
                       "--alarm-min-duration", "5", "--on-alarm", program},
                      90000,
                      {{20000, [&] { meter.state().reading = 700; }},
                       {40000, [&] { statusAsked = true; }},
                       {45000, [&] { whileRunning = monitorStatus(); }},
                       {60000, [&] { meter.state().reading = 600; }}}),
              cli::Done)
        << err.str();
    EXPECT_TRUE(err.str().empty()) << err.str();

    // Said as it happened: raised some seconds after the level rose, cleared
    // once the rolling level fell 2 dB below the threshold.
    const QStringList lines = linesOf(QString::fromStdString(out.str()));
    // The name must be followed directly by raised or cleared. Lines of the status also begin with
    // alarm, but have a colon and a level in between, so they are left out.
    const QStringList alarmLines = lines.filter(QRegularExpression("^alarm \\S+ (raised|cleared)"));
    ASSERT_EQ(alarmLines.size(), 2) << out.str();
    EXPECT_TRUE(alarmLines[0].startsWith("alarm LAeq,10s>65 raised: ")) << out.str();
    EXPECT_TRUE(alarmLines[0].contains(" since 2026-12-15T10:00:2")) << out.str();
    EXPECT_TRUE(alarmLines[1].startsWith("alarm LAeq,10s>65 cleared: ")) << out.str();
    EXPECT_TRUE(alarmLines[1].endsWith(", at most 70.0 dB")) << out.str();

    const QStringList alarmsFile = fileLines(QDir(data).filePath("2026-12-15-alarms.csv"));
    // A heading, the raising and the clearing; the alarm that stayed quiet leaves no line.
    ASSERT_EQ(alarmsFile.size(), 3);
    EXPECT_TRUE(alarmsFile[0].startsWith("# LX742 alarms file 1: "));
    EXPECT_TRUE(alarmsFile[1].startsWith("\"LAeq,10s>65\",raised,2026-12-15T10:00:2"));
    EXPECT_TRUE(alarmsFile[2].startsWith("\"LAeq,10s>65\",cleared,2026-12-15T10:00:2"));
    const QStringList arguments = fileLines(said);
    ASSERT_EQ(arguments.size(), 4);
    EXPECT_EQ(arguments[0], "LAeq,10s>65");
    // The quoted name has a comma of its own, so a plain split gives "LAeq as part 0, 10s>65" as
    // part 1, raised as part 2 and the start as part 3.
    EXPECT_EQ(arguments[1], alarmsFile[1].section(',', 3, 3)); // the start
    EXPECT_EQ(arguments[3], "65");

    // SIGUSR1 at 40 s: the status on the output.
    const int asked = lines.indexOf(lines.filter(QRegularExpression("^monitor of ")).value(0));
    ASSERT_GE(asked, 0) << out.str();
    const QStringList status = lines.mid(asked, 8);
    EXPECT_EQ(status[0], QString("monitor of %1 into %2, running since "
                                 "2026-12-15T10:00:00.000+01:00 (40 s)")
                             .arg(kPort, data));
    EXPECT_EQ(status[1], "meter: present");
    EXPECT_TRUE(status[2].startsWith("readings kept: 7")) << status[2].toStdString();
    EXPECT_EQ(status[3], "gaps: 0, 0 s in all");
    EXPECT_TRUE(status[4].startsWith("level: 70.0 dBA FAST at 2026-12-15T10:00:39."))
        << status[4].toStdString();
    EXPECT_TRUE(status[5].startsWith("alarm LAeq,10s>65: 70.0 dB, raised since 2026-12-15T10:00:2"))
        << status[5].toStdString();
    // The meter measures in dBA throughout, so there is nothing from which to form a C-weighted
    // level, and the alarm stays quiet.
    EXPECT_EQ(status[6], "alarm LCeq,1min>80: no level, quiet");
    EXPECT_TRUE(status[7].startsWith("said at 2026-12-15T10:00:40.0")) << status[7].toStdString();

    // monitor-status at 45 s: what the monitor wrote at most 5 s before.
    EXPECT_EQ(whileRunning.first, cli::Done) << whileRunning.second.toStdString();
    const QStringList told = linesOf(whileRunning.second);
    ASSERT_EQ(told.size(), 8) << whileRunning.second.toStdString();
    EXPECT_TRUE(told[0].startsWith(QString("monitor of %1 into %2").arg(kPort, data)));
    EXPECT_TRUE(told[5].contains("raised since")) << told[5].toStdString();
    // Times written in the same ISO form and with the same offset sort as text in the order of
    // time, so a plain string comparison will do.
    EXPECT_GE(told[7], "said at 2026-12-15T10:00:40.000+01:00");

    // And once it has stopped:
    EXPECT_EQ(monitorStatus(), std::make_pair(int(cli::MeterOrFileError),
                                              QString("no monitor is running on %1\n").arg(data)));
}

TEST_F(MonitorAlarmsAndStatusTest, BadAlarmArgumentsAreNamed) {
    // said is only the beginning of the message, after the name of the command; the checks leave
    // the rest of the text open.
    struct Case {
        QStringList args;
        const char *said;
    };
    for (const Case &c :
         {Case{{"--alarm", "LAeq,5min"}, "bad alarm LAeq,5min: write it as "},
          Case{{"--alarm", "LAeq,5min>65", "--alarm", "LAeq,0s>65"}, "bad alarm LAeq,0s>65: "},
          Case{{"--alarm", "LAeq,5min>65", "--alarm-hysteresis", "-1"},
               "bad --alarm-hysteresis -1: "},
          Case{{"--alarm", "LAeq,5min>65", "--alarm-min-duration", "soon"},
               "bad --alarm-min-duration soon: "},
          Case{{"--alarm", "LAeq,5min>65", "--on-alarm", "/nonexistent/notify"},
               "bad --on-alarm /nonexistent/notify: "},
          Case{{"--on-alarm", "/bin/true"}, "--on-alarm needs an --alarm"},
          Case{{"--alarm", "LAeq,5min>65", "--alarm-hysteresis", "1", "--alarm-hysteresis", "2"},
               "--alarm-hysteresis is given more than once"},
          Case{{"--alarm"}, "--alarm needs a value"}}) {
        err.str("");
        // Should bad arguments be accepted by mistake, the monitor stops after one virtual second
        // instead of running on.
        EXPECT_EQ(monitor(c.args, 1000), cli::BadUsage) << c.args.join(' ').toStdString();
        // rfind with position 0 can match only at the very start, so this asks whether the text
        // begins with the message.
        EXPECT_EQ(err.str().rfind(std::string("lx742-cli monitor: ") + c.said, 0), 0u)
            << err.str();
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty()); // nothing started
}

TEST_F(MonitorAlarmsAndStatusTest, MonitorStatusNeedsAFolder) {
    std::ostringstream said;
    env.err = &said;
    EXPECT_EQ(cli::run({"monitor-status"}, env), cli::BadUsage);
    EXPECT_EQ(said.str().rfind("lx742-cli monitor-status: DIR is missing\n", 0), 0u) << said.str();
}

} // namespace
