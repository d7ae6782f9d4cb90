#include "session/MeterSession.h"
#include "session/MeterSessionParts.h"
#include "system/QtSerialPort.h"
#include "system/SystemPlatform.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace lx742;

namespace {

// The real port and the real event loop against the simulated meter program
// on a pseudo-terminal: what a user without a meter runs.
class SystemMeterOverPty : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startSimulator());
        auto owned = std::make_unique<QtSerialPort>();
        session = std::make_unique<MeterSession>(platform, std::move(owned));
        session->setPorts({device});
    }
    void TearDown() override {
        session.reset();
        simulator.kill();
        simulator.waitForFinished(2000);
    }

    void startSimulator() {
        simulator.start(LX742_METER_SIM, {});
        ASSERT_TRUE(simulator.waitForStarted(3000));
        while (!simulator.canReadLine())
            ASSERT_TRUE(simulator.waitForReadyRead(3000));
        device = QString::fromLocal8Bit(simulator.readLine()).trimmed();
    }
    // Runs the event loop until done() or limitMs has passed.
    bool runUntil(const std::function<bool()> &done, int limitMs) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < limitMs) {
            QEventLoop loop;
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return done();
    }

    QProcess simulator;
    QString device;
    SystemPlatform platform;
    std::unique_ptr<MeterSession> session;
};

TEST_F(SystemMeterOverPty, IdentifiesTheMeterAndDecodesItsStreamThroughTheEventLoop) {
    SerialPort &port = parts(*session).port();
    port.open();
    parts(*session).sender().sendRaw(CommandPacket(Cmd::Identify));
    ASSERT_TRUE(port.waitForBytes(IdentReply::kSize, 2000));
    EXPECT_TRUE(IdentReply::identifiesMeter(port.read(IdentReply::kSize)));

    session->link().MeterConnected = true;
    parts(*session).connection().attachReceiver();
    QList<float> readings;
    session->decoder().setRealTimeSampler(
        [&](float reading, const QDateTime &) { readings << reading; });
    parts(*session).sender().sendLinkRaw(Cmd::ResumeStream);

    QElapsedTimer clock;
    clock.start();
    while (readings.size() < 2 && clock.elapsed() < 4000)
        platform.processEvents(), port.waitForBytes(1, 50);
    EXPECT_GE(readings.size(), 2);
    EXPECT_EQ(session->link().ChecksumErrors, 0u);

    // A key goes through the echo check while the stream runs.
    session->link().LinkPacket.setCode(Cmd::KeyFastSlow);
    bool matched = false;
    for (int i = 0; i < 3 && !matched; ++i)
        matched = parts(*session).sender().SendLinkCommand(session->link().LinkPacket);
    EXPECT_TRUE(matched);
}

// The meter program restarts on another pseudo-terminal behind the same
// path, as an adapter that is pulled and plugged in again: the program finds
// the meter again by itself.
TEST_F(SystemMeterOverPty, MeterThatComesBackOnTheSamePathIsFoundAgain) {
    QTemporaryDir dir;
    const QString path = dir.filePath("meter");
    ASSERT_TRUE(QFile::link(device, path));
    session->setPorts({path});
    ASSERT_TRUE(session->startLink().found);
    QList<float> readings;
    session->decoder().setRealTimeSampler(
        [&](float reading, const QDateTime &) { readings << reading; });
    EXPECT_TRUE(runUntil([&] { return !readings.isEmpty(); }, 3000));

    simulator.kill();
    simulator.waitForFinished(2000);
    EXPECT_TRUE(runUntil([&] { return !parts(*session).port().isOpen(); }, 2000));
    ASSERT_NO_FATAL_FAILURE(startSimulator());
    QFile::remove(path);
    ASSERT_TRUE(QFile::link(device, path));

    EXPECT_TRUE(runUntil([&] { return !session->link().MeterConnected; }, 5000));
    readings.clear();
    EXPECT_TRUE(
        runUntil([&] { return session->link().MeterConnected && !readings.isEmpty(); }, 6000));
    EXPECT_TRUE(parts(*session).port().isOpen());
}

} // namespace
