// lx742-cli as a user runs it: the program itself against lx742-meter-sim on
// a pseudo-terminal, in real time (about fifteen seconds).
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString &name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Finished {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

Finished runCli(const QStringList &args, int limitMs) {
    QProcess cli;
    cli.start(LX742_CLI, args);
    Finished f;
    if (!cli.waitForFinished(limitMs)) {
        cli.kill();
        cli.waitForFinished();
        return f;
    }
    f.status = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    f.out = cli.readAllStandardOutput();
    f.err = cli.readAllStandardError();
    return f;
}

TEST(CliOverPty, DownloadSavesTheMeterMemoryAsACollectionFile) {
    const QString fixture = LX742_FIXTURES "/logger/three-sets";
    QProcess simulator;
    simulator.start(LX742_METER_SIM, {"--image", fixture, "--steady"});
    ASSERT_TRUE(simulator.waitForStarted(3000));
    while (!simulator.canReadLine())
        ASSERT_TRUE(simulator.waitForReadyRead(3000));
    const QString device = QString::fromLocal8Bit(simulator.readLine()).trimmed();

    QTemporaryDir dir;
    const QString rec = dir.filePath("night.rec");
    const Finished download = runCli({"download", "--port", device, "--out", rec}, 60000);
    EXPECT_EQ(download.status, 0) << download.err.constData();
    // Not a terminal: nothing is said on success.
    EXPECT_TRUE(download.out.isEmpty()) << download.out.constData();
    EXPECT_TRUE(download.err.isEmpty()) << download.err.constData();
    // The recorded part is the meter's memory byte for byte (the file goes on
    // to the end of the last block read).
    const QByteArray saved = readAll(rec);
    const QByteArray recorded = readAll(fixture);
    EXPECT_GE(saved.size(), recorded.size());
    EXPECT_EQ(saved.left(recorded.size()), recorded);

    const Finished sets = runCli({"sets", rec}, 10000);
    EXPECT_EQ(sets.status, 0) << sets.err.constData();
    EXPECT_EQ(sets.out.count('\n'), 4) << sets.out.constData(); // header and three sets

    simulator.terminate();
    simulator.waitForFinished(3000);
}

} // namespace

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
