#include "LinkFixture.h"

using namespace lx742;
using namespace lx742::test;

namespace {

class PacketSenderTest : public LinkFixture {};

TEST_F(PacketSenderTest, LateEchoFailsOneTryAndTheNextTryMatchesOnTheLateBytes) {
    connectMeter();
    device.echoAll(150);
    session->link().LinkPacket.setCode(Cmd::KeyAC);
    EXPECT_TRUE(session->sender().SendLinkCommand(session->link().LinkPacket));
    EXPECT_EQ(sent(Cmd::KeyAC), 2);
    EXPECT_EQ(lastSent(), packet(Cmd::ResumeStream));
}

TEST_F(PacketSenderTest, NoEchoGivesUpAfterThreeTriesAndStillResumesTheStream) {
    connectMeter();
    session->link().LinkPacket.setCode(Cmd::KeyRec);
    const qint64 start = platform.tickMs();
    EXPECT_FALSE(session->sender().SendLinkCommand(session->link().LinkPacket));
    EXPECT_EQ(sent(Cmd::KeyRec), 3);
    EXPECT_EQ(lastSent(), packet(Cmd::ResumeStream));
    EXPECT_GE(platform.tickMs() - start, 300);
    EXPECT_TRUE(session->mainTimer().isActive());
    EXPECT_TRUE(bool(port->rxHandler()));
}

TEST_F(PacketSenderTest, FrameDuringTheEchoCheckSpoilsTheTryAndIsNotDecoded) {
    connectMeter();
    device.echoAll(30);
    device.schedule(platform.tickMs() + 1, FrameBuilder().bytes());
    session->link().LinkPacket.setCode(Cmd::KeyFastSlow);
    session->sender().SendLinkCommand(session->link().LinkPacket);
    EXPECT_GE(sent(Cmd::KeyFastSlow), 2);
    EXPECT_TRUE(decoded.isEmpty());
    EXPECT_EQ(lastSent(), packet(Cmd::ResumeStream));
}

TEST_F(PacketSenderTest, LoggerEchoComparesHighArgumentBytesExactly) {
    connectMeter();
    device.echoAll();
    session->link().LoggerPacket = CommandPacket(Cmd::WriteByte, {'E', 0x00, 0x01, 0x20, 0xC8});
    EXPECT_TRUE(session->sender().SendLoggerCommand());
    EXPECT_EQ(device.log.size(), 1);

    device.onReceive = [&](const QByteArray &b, qint64 at) {
        QByteArray spoiled = b;
        spoiled[6] = char(0x48); // the high bit lost on the way
        device.reply(spoiled, at + 2);
    };
    EXPECT_FALSE(session->sender().SendLoggerCommand());
    EXPECT_EQ(device.log.size(), 4);
}

TEST_F(PacketSenderTest, PortErrorDuringAKeyStillRestoresReceiverAndWatchdog) {
    connectMeter();
    session->mainTimer().start();
    port->failIo(true);
    session->pressKey(Cmd::KeyMem); // must not throw
    EXPECT_TRUE(session->mainTimer().isActive());
    EXPECT_TRUE(bool(port->rxHandler()));
}

TEST_F(PacketSenderTest, ArrowAndBacklightKeysGoRawWithoutRestartingTheStream) {
    connectMeter();
    for (std::uint8_t key : {Cmd::KeyUp, Cmd::KeyUp, Cmd::KeyDown, Cmd::KeyBacklight})
        session->pressKey(key);
    EXPECT_EQ(device.log.size(), 4);
    EXPECT_EQ(sent(Cmd::KeyUp), 2);
    EXPECT_EQ(sent(Cmd::ResumeStream), 0);
    EXPECT_EQ(platform.tickMs(), 0); // nothing waited
}

} // namespace
