#include "session/MeterSession.h"
#include "system/QtSerialPort.h"
#include "system/SystemPlatform.h"

#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>

using namespace lx742;

namespace {

// The real port and the real event loop against the simulated meter program
// on a pseudo-terminal: what a user without a meter runs.
class SystemMeterOverPty : public ::testing::Test {
protected:
    void SetUp() override {
        simulator.start(LX742_METER_SIM, {});
        ASSERT_TRUE(simulator.waitForStarted(3000));
        while (!simulator.canReadLine())
            ASSERT_TRUE(simulator.waitForReadyRead(3000));
        device = QString::fromLocal8Bit(simulator.readLine()).trimmed();
        auto owned = std::make_unique<QtSerialPort>();
        session = std::make_unique<MeterSession>(platform, std::move(owned));
        session->setPorts({device});
    }
    void TearDown() override {
        session.reset();
        simulator.kill();
        simulator.waitForFinished(2000);
    }

    QProcess simulator;
    QString device;
    SystemPlatform platform;
    std::unique_ptr<MeterSession> session;
};

TEST_F(SystemMeterOverPty, IdentifiesTheMeterAndDecodesItsStreamThroughTheEventLoop) {
    SerialPort &port = session->port();
    port.open();
    session->sender().sendRaw(CommandPacket(Cmd::Identify));
    ASSERT_TRUE(port.waitForBytes(IdentReply::kSize, 2000));
    EXPECT_TRUE(IdentReply::identifiesMeter(port.read(IdentReply::kSize)));

    session->link().MeterConnected = true;
    session->connection().attachReceiver();
    QList<float> readings;
    session->decoder().setRealTimeSampler(
        [&](float reading, const QDateTime &) { readings << reading; });
    session->sender().sendLinkRaw(Cmd::ResumeStream);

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
        matched = session->sender().SendLinkCommand(session->link().LinkPacket);
    EXPECT_TRUE(matched);
}

} // namespace
