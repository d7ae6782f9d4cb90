#include "monitor/Alarms.h"
#include "support/PinnedTimeZone.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

using namespace lx742;

namespace {

QStringList linesOf(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

// The alarms of a monitor fed readings every half second on a tick count of
// the test's, with programs that are real scripts in the test's folder.
class AlarmsTest : public ::testing::Test, public AlarmReport {
protected:
    void alarmChanged(const AlarmEvent &event, SaveError writeError) override {
        events.push_back(event);
        allWritten = allWritten && writeError == SaveError::None;
    }
    void alarmProgramTrouble(const AlarmProgramTrouble &trouble) override {
        troubles.push_back(trouble);
    }

    QString script(const char *name, const QByteArray &body) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    void feed(Alarms &alarms, int seconds, int tenths) {
        KeptReading reading;
        reading.frame.number = tenths;
        reading.level = tenths / 10.0;
        for (const qint64 end = t + seconds * 1000; t < end; t += 500) {
            reading.arrival = start.addMSecs(t);
            reading.tickMs = t;
            alarms.readingKept(reading);
            alarms.tick(t, start.addMSecs(t));
        }
    }
    AlarmSettings settings(QStringList rules, const QString &program = {}) {
        AlarmSettings s;
        for (const QString &r : rules)
            s.rules.push_back(*AlarmRule::parse(r));
        s.minimumMs = 5000;
        s.program = program;
        return s;
    }

    const test::PinnedTimeZone zone{"CET-1CEST,M3.5.0,M10.5.0/3"};
    QTemporaryDir dir;
    // Late in the evening: the alarm ends on the next day.
    const QDateTime start{QDate(2026, 12, 15), QTime(23, 59, 0)};
    qint64 t = 0;
    std::vector<AlarmEvent> events;
    std::vector<AlarmProgramTrouble> troubles;
    bool allWritten = true;
};

TEST_F(AlarmsTest, EachAlarmGoesIntoTheFileOfItsDay) {
    // A line cut in the middle by a crash is taken back.
    {
        QFile f(dir.filePath("2026-12-16-alarms.csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(AlarmLog::header() + "\"LAeq,1s>65\",raised,2026-12-16T00:00");
    }
    {
        Alarms alarms(dir.path(), settings({"LAeq,1s>65", "LCeq,10s>90"}), *this);
        feed(alarms, 40, 600);
        feed(alarms, 30, 705); // 23:59:40 to 00:00:10
        feed(alarms, 10, 600); // cleared at the second reading
        feed(alarms, 10, 720);
        alarms.finish(start.addMSecs(t), t); // stopped while raised
    }
    EXPECT_TRUE(allWritten);
    EXPECT_TRUE(troubles.empty());
    EXPECT_EQ(linesOf(dir.filePath("2026-12-15-alarms.csv")),
              (QStringList{AlarmLog::header().trimmed(),
                           "\"LAeq,1s>65\",raised,2026-12-15T23:59:40.000+01:00,,,70.5,70.5"}));
    EXPECT_EQ(linesOf(dir.filePath("2026-12-16-alarms.csv")),
              (QStringList{AlarmLog::header().trimmed(),
                           "\"LAeq,1s>65\",cleared,2026-12-15T23:59:40.000+01:00,"
                           "2026-12-16T00:00:10.500+01:00,30.500,60.0,70.5",
                           "\"LAeq,1s>65\",raised,2026-12-16T00:00:20.000+01:00,,,72.0,72.0",
                           "\"LAeq,1s>65\",stopped,2026-12-16T00:00:20.000+01:00,"
                           "2026-12-16T00:00:30.000+01:00,10.000,72.0,72.0"}));
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(AlarmsTest, TheProgramRunsOncePerAlarmWithTheFiguresAsItsArguments) {
    const QString said = dir.filePath("said");
    // One argument a line, spaces and all: no shell splits them.
    const QString program = script("notify", "for a in \"$@\"; do echo \"$a\" >> '" +
                                                 QFile::encodeName(said) + "'; done\n");
    {
        Alarms alarms(dir.path(), settings({"LAeq,1s>65"}, program), *this);
        feed(alarms, 10, 600);
        feed(alarms, 20, 700); // raised once, however long it lasts
        feed(alarms, 5, 600);
        alarms.finish(start.addMSecs(t), t); // waits for the run to end
    }
    EXPECT_TRUE(troubles.empty());
    EXPECT_EQ(linesOf(said),
              (QStringList{"LAeq,1s>65", "2026-12-15T23:59:10.000+01:00", "70.0", "65"}));
}

TEST_F(AlarmsTest, AProgramThatHangsIsEndedAfterAMinuteAndTheMonitorGoesOn) {
    // The script says it runs through a pipe the test waits on: no guessing
    // how long a start takes.
    const QString started = dir.filePath("started");
    ASSERT_EQ(::mkfifo(QFile::encodeName(started).constData(), 0600), 0);
    const QString after = dir.filePath("after");
    const QString program =
        script("hang", "echo $$ > '" + QFile::encodeName(started) + "'\nsleep 600\ntouch '" +
                           QFile::encodeName(after) + "'\n");
    Alarms alarms(dir.path(), settings({"LAeq,1s>65"}, program), *this);
    feed(alarms, 10, 600);
    feed(alarms, 5, 700);
    feed(alarms, 1, 700); // raised at 15 s: the program starts
    ASSERT_EQ(events.size(), 1u);
    const QStringList pid = linesOf(started);
    ASSERT_EQ(pid.size(), 1);
    feed(alarms, 59, 700);
    EXPECT_TRUE(troubles.empty()); // 59.5 s: it still runs
    feed(alarms, 1, 700);
    ASSERT_EQ(troubles.size(), 1u);
    EXPECT_EQ(troubles[0].kind, AlarmProgramTrouble::TimedOut);
    EXPECT_EQ(events.size(), 1u); // the alarm stands
    // Ended, collected, and it did not go on.
    EXPECT_NE(::kill(pid[0].toInt(), 0), 0);
    EXPECT_FALSE(QFile::exists(after));
}

TEST_F(AlarmsTest, AProgramThatCannotRunOrFailsIsSaidAndTheAlarmStands) {
    struct Case {
        const char *name;
        QString program;
        AlarmProgramTrouble::Kind kind;
        int exitStatus;
    };
    for (const Case &c : {Case{"missing", dir.filePath("missing"), AlarmProgramTrouble::NotStarted, 0},
                          Case{"fails", script("fails", "exit 3\n"), AlarmProgramTrouble::Failed, 3}}) {
        troubles.clear();
        events.clear();
        {
            Alarms alarms(dir.path(), settings({"LAeq,1s>65"}, c.program), *this);
            feed(alarms, 10, 700);
            alarms.finish(start.addMSecs(t), t);
        }
        ASSERT_EQ(troubles.size(), 1u) << c.name;
        EXPECT_EQ(troubles[0].kind, c.kind) << c.name;
        EXPECT_EQ(troubles[0].exitStatus, c.exitStatus) << c.name;
        ASSERT_EQ(events.size(), 2u) << c.name; // raised, stopped
    }
}

} // namespace
