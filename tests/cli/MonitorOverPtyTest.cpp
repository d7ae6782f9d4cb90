// lx742-cli monitor as a service runs it: against lx742-meter-sim on a
// pseudo-terminal, in real time (about ten seconds), killed without warning.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QStringList readingLines(const QString &dir) {
    QStringList lines;
    for (const QString &name : QDir(dir).entryList({"*.csv"}, QDir::Files, QDir::Name)) {
        QFile f(QDir(dir).filePath(name));
        if (f.open(QIODevice::ReadOnly))
            lines += QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    return lines.filter(",reading,");
}

// Waits in real time until the folder holds count readings; false after limitMs.
bool waitForReadings(const QString &dir, int count, int limitMs) {
    for (int waited = 0; waited < limitMs; waited += 100) {
        if (readingLines(dir).size() >= count)
            return true;
        QThread::msleep(100);
    }
    return false;
}

// Starts the simulated meter; the pseudo-terminal it serves, empty when it
// did not start.
QString startSimulator(QProcess &simulator) {
    simulator.start(LX742_METER_SIM, {"--steady"});
    if (!simulator.waitForStarted(3000))
        return {};
    while (!simulator.canReadLine())
        if (!simulator.waitForReadyRead(3000))
            return {};
    return QString::fromLocal8Bit(simulator.readLine()).trimmed();
}

TEST(MonitorOverPty, AKilledMonitorHasKeptEveryFrameUpToASecondBefore) {
    QProcess simulator;
    const QString device = startSimulator(simulator);
    ASSERT_FALSE(device.isEmpty());

    QTemporaryDir dir;
    const QStringList args{"monitor", "--port", device, "--dir", dir.path(), "--sync", "1"};
    QProcess monitor;
    monitor.start(LX742_CLI, args);
    ASSERT_TRUE(monitor.waitForStarted(3000));
    ASSERT_TRUE(waitForReadings(dir.path(), 1, 15000)) << monitor.readAllStandardError().constData();
    QThread::msleep(4000);
    const QDateTime killed = QDateTime::currentDateTime();
    monitor.kill(); // SIGKILL: nothing of the program runs after it
    monitor.waitForFinished(3000);
    EXPECT_TRUE(monitor.readAllStandardOutput().startsWith("the meter is on " + device.toUtf8()));

    const QStringList kept = readingLines(dir.path());
    ASSERT_GE(kept.size(), 8);
    QDateTime previous;
    for (const QString &line : kept) {
        const QDateTime time = QDateTime::fromString(line.section(',', 0, 0), Qt::ISODateWithMs);
        ASSERT_TRUE(time.isValid()) << line.toStdString();
        // Twice a second: no frame of the stream is missing.
        if (previous.isValid()) {
            EXPECT_GT(previous.msecsTo(time), 0) << line.toStdString();
            EXPECT_LT(previous.msecsTo(time), 700) << line.toStdString();
        }
        previous = time;
    }
    EXPECT_GE(previous, killed.addMSecs(-1000)) << kept.last().toStdString();

    // The lock went with the killed program: a new monitor continues the
    // same day file and ends cleanly on SIGTERM.
    QProcess again;
    again.start(LX742_CLI, args);
    ASSERT_TRUE(again.waitForStarted(3000));
    EXPECT_TRUE(waitForReadings(dir.path(), kept.size() + 2, 15000))
        << again.readAllStandardError().constData();
    again.terminate();
    ASSERT_TRUE(again.waitForFinished(5000));
    EXPECT_EQ(again.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(again.exitCode(), 0) << again.readAllStandardError().constData();
    EXPECT_EQ(readingLines(dir.path()).mid(0, kept.size()), kept);

    simulator.terminate();
    simulator.waitForFinished(3000);
}

// The monitor has the port to itself: another program on it meanwhile is
// refused in words and never reaches the meter; the readings go on.
TEST(MonitorOverPty, ASecondProgramOnTheMonitorsPortIsRefused) {
    QProcess simulator;
    const QString device = startSimulator(simulator);
    ASSERT_FALSE(device.isEmpty());
    QTemporaryDir dir;
    QProcess monitor;
    monitor.start(LX742_CLI, {"monitor", "--port", device, "--dir", dir.path(), "--sync", "1"});
    ASSERT_TRUE(monitor.waitForStarted(3000));
    ASSERT_TRUE(waitForReadings(dir.path(), 1, 15000))
        << monitor.readAllStandardError().constData();

    QTemporaryDir out;
    QProcess download;
    download.start(LX742_CLI, {"download", "--port", device, "--out", out.filePath("z.rec")});
    ASSERT_TRUE(download.waitForFinished(15000));
    EXPECT_EQ(download.exitCode(), 1);
    EXPECT_EQ(
        download.readAllStandardError().toStdString(),
        ("cannot open " + device + ": the port is in use by another program\n").toStdString());
    EXPECT_FALSE(QFile::exists(out.filePath("z.rec")));

    const int before = int(readingLines(dir.path()).size());
    EXPECT_TRUE(waitForReadings(dir.path(), before + 4, 5000));
    monitor.terminate();
    ASSERT_TRUE(monitor.waitForFinished(5000));
    EXPECT_EQ(monitor.readAllStandardOutput(), "the meter is on " + device.toUtf8() + "\n");
    QStringList lines;
    for (const QString &name : QDir(dir.path()).entryList({"*.csv"}, QDir::Files))
        if (QFile f(QDir(dir.path()).filePath(name)); f.open(QIODevice::ReadOnly))
            lines += QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    // The end of monitoring closes with a gap line; none before it.
    EXPECT_LE(lines.filter(",gap,").size(), 1) << lines.join('\n').toStdString();
    simulator.terminate();
    simulator.waitForFinished(3000);
}

} // namespace
