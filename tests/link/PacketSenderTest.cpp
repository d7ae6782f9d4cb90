/*
 * Checks how commands go out and how their echoes are matched. SendLinkCommand works on a live
 * link: it waits for busy handlers, keeps the receiver off during the echo check, makes up to
 * three tries and finishes with ResumeStream whether or not an echo came. SendLoggerCommand also
 * makes up to three tries, but clears the input before each and does not restart the stream. Arrow
 * and backlight keys go out raw, without an echo check. The scripted device shapes the echoes, and
 * its log shows what was really written.
 */
#include "LinkFixture.h"
#include "session/MeterSessionParts.h"

using namespace lx742;
using namespace lx742::test;

namespace {

class PacketSenderTest : public LinkFixture {};

TEST_F(PacketSenderTest, LateEchoFailsOneTryAndTheNextTryMatchesOnTheLateBytes) {
    connectMeter();
    // A try lasts roughly 100 ms, so the echo of the first one, due after 150 ms, falls into the
    // second. It matches there because both tries send the same bytes and the input is not cleared
    // in between.
    device.echoAll(150);
    session->link().LinkPacket.setCode(Cmd::KeyAC);
    EXPECT_TRUE(parts(*session).sender().SendLinkCommand(session->link().LinkPacket));
    EXPECT_EQ(sent(Cmd::KeyAC), 2);
    EXPECT_EQ(lastSent(), packet(Cmd::ResumeStream));
}

TEST_F(PacketSenderTest, NoEchoGivesUpAfterThreeTriesAndStillResumesTheStream) {
    connectMeter();
    session->link().LinkPacket.setCode(Cmd::KeyRec);
    const qint64 start = platform.tickMs();
    EXPECT_FALSE(parts(*session).sender().SendLinkCommand(session->link().LinkPacket));
    EXPECT_EQ(sent(Cmd::KeyRec), 3);
    EXPECT_EQ(lastSent(), packet(Cmd::ResumeStream));
    // Three unanswered tries of about 100 ms each.
    EXPECT_GE(platform.tickMs() - start, 300);
    // connectMeter() does not start the watchdog, so it runs here because the end of a link
    // command starts it, even after a failure.
    EXPECT_TRUE(parts(*session).mainTimer().isActive());
    EXPECT_TRUE(bool(port->rxHandler()));
}

TEST_F(PacketSenderTest, FrameDuringTheEchoCheckSpoilsTheTryAndIsNotDecoded) {
    connectMeter();
    device.echoAll(30);
    // The frame starts to arrive after 1 ms, ahead of the echo at 30 ms, so the first try reads
    // foreign bytes and cannot match.
    device.schedule(platform.tickMs() + 1, FrameBuilder().bytes());
    // Events run after every wait, so a receiver left attached would get the frame.
    platform.afterSleep = [&] { platform.processEvents(); };
    session->link().LinkPacket.setCode(Cmd::KeyFastSlow);
    parts(*session).sender().SendLinkCommand(session->link().LinkPacket);
    platform.afterSleep = nullptr;
    EXPECT_GE(sent(Cmd::KeyFastSlow), 2);
    EXPECT_EQ(lastSent(), packet(Cmd::ResumeStream));
    platform.advance(100); // the receiver, attached again, takes what is left
    // The frame is lost on purpose: its bytes were used up by the echo check, and what remains
    // must not be taken for a reading.
    EXPECT_TRUE(decoded.isEmpty());
}

TEST_F(PacketSenderTest, AnEchoAlreadyWaitingIsTakenByTheNextTry) {
    connectMeter();
    // The tail of a stream frame spoils the first try; the meter echoes that
    // first try only, so the second try can match only on the waiting echo.
    bool echoed = false;
    // Answering just once is the point: if the sender cleared its input before the second try, as
    // SendLoggerCommand does, the only echo would be gone and the call would fail.
    device.onReceive = [&](const QByteArray &b, qint64 at) {
        if (b == packet(Cmd::KeyMem) && !echoed) {
            echoed = true;
            device.reply(b, at + 30);
        }
    };
    device.schedule(platform.tickMs() + 1, FrameBuilder().bytes().right(8));
    session->link().LinkPacket.setCode(Cmd::KeyMem);
    EXPECT_TRUE(parts(*session).sender().SendLinkCommand(session->link().LinkPacket));
    EXPECT_EQ(sent(Cmd::KeyMem), 2);
}

TEST_F(PacketSenderTest, LinkEchoCheckSendsOnlyOnceABusyTickAndReceiverHaveFinished) {
    // The flag belongs to a handler further up the stack, which finishes when
    // the echo check lets the pending events run.
    const struct {
        const char *name;
        // A pointer to member lets both flags go through the same steps.
        bool LinkState::*flag;
    } cases[] = {{"watchdog tick", &LinkState::TickBusy}, {"frame receiver", &LinkState::RxBusy}};
    connectMeter();
    device.echoAll();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        platform.advance(50); // the receiver takes the last stream restart's echo
        device.log.clear();
        bool &busy = session->link().*c.flag;
        busy = true;
        int rounds = 0;
        // Stays at -1 if the third round of events is never reached, so 0 proves both that the
        // sender waited and that nothing had been written by then.
        int writtenWhileBusy = -1;
        platform.onProcessEvents = [&] {
            // Testing busy first stops the count once the flag is released, so later event rounds
            // cannot push it past 3.
            if (busy && ++rounds == 3) {
                writtenWhileBusy = device.log.size();
                busy = false;
            }
        };
        session->link().LinkPacket.setCode(Cmd::KeyIntv);
        EXPECT_TRUE(parts(*session).sender().SendLinkCommand(session->link().LinkPacket));
        platform.onProcessEvents = nullptr;
        EXPECT_EQ(rounds, 3);
        EXPECT_EQ(writtenWhileBusy, 0);
        EXPECT_EQ(sent(Cmd::KeyIntv), 1);
        // Releases the flag even if the sender did not wait for it, so a failed case cannot hold
        // up the next one.
        busy = false;
    }
}

TEST_F(PacketSenderTest, LoggerEchoComparesHighArgumentBytesExactly) {
    connectMeter();
    device.echoAll();
    const CommandPacket write(Cmd::WriteByte, {'E', 0x00, 0x01, 0x20, 0xC8});
    EXPECT_TRUE(parts(*session).sender().SendLoggerCommand(write));
    // A single entry means the first echo matched and that no ResumeStream followed.
    EXPECT_EQ(device.log.size(), 1);

    device.onReceive = [&](const QByteArray &b, qint64 at) {
        QByteArray spoiled = b;
        // Index 6 is the last argument, 0xC8; without its high bit it reads 0x48. A comparison
        // limited to seven bits would accept that, whereas the exact one fails three times, taking
        // the log from 1 to 4 entries.
        spoiled[6] = char(0x48); // the high bit lost on the way
        device.reply(spoiled, at + 2);
    };
    EXPECT_FALSE(parts(*session).sender().SendLoggerCommand(write));
    EXPECT_EQ(device.log.size(), 4);
}

TEST_F(PacketSenderTest, TransferCommandsCarryTheArgumentBytesOfTheLastLoggerPacket) {
    connectMeter();
    port->setRxHandler(nullptr);
    device.echoAll();
    PacketSender &sender = parts(*session).sender();
    // Before the first SendLoggerCommand there are no arguments to carry over, so the packet
    // equals one built from the code alone.
    EXPECT_EQ(sender.loggerPacket(Cmd::DumpStart), CommandPacket(Cmd::DumpStart));
    const CommandPacket read(Cmd::ReadByte, {'E', 0x00, 0x00, 0x0D, 0x00});
    EXPECT_TRUE(sender.SendLoggerCommand(read));
    EXPECT_EQ(sender.loggerPacket(Cmd::DumpStart),
              CommandPacket(Cmd::DumpStart, {'E', 0x00, 0x00, 0x0D, 0x00}));
    // A raw transfer command leaves them as they are; the next checked one replaces them.
    sender.sendRaw(sender.loggerPacket(Cmd::BlockAck));
    const CommandPacket write(Cmd::WriteByte, {'E', 0x00, 0x00, 0x09, 0x02});
    EXPECT_TRUE(sender.SendLoggerCommand(write));
    EXPECT_EQ(sender.loggerPacket(Cmd::RecallEnd),
              CommandPacket(Cmd::RecallEnd, {'E', 0x00, 0x00, 0x09, 0x02}));
}

TEST_F(PacketSenderTest, LoggerEchoCheckClearsTheInputBeforeEveryTry) {
    // In the second case the extra 0xFF shifts the echo by one byte, so the first try fails.
    // Without clearing, the leftover byte would shift the second echo in the same way; with it,
    // the second try matches.
    const struct {
        const char *name;
        QByteArray staleBeforeTheCall;
        QByteArray noiseBeforeTheFirstEcho; // its echo's last byte is left over
        int tries;
    } cases[] = {
        {"stale bytes before the call", QByteArray("\x11\x22\x33\x44\x55"), {}, 1},
        {"noise ahead of the first echo", {}, QByteArray("\xFF"), 2},
    };
    connectMeter();
    port->setRxHandler(nullptr); // the caller has paused the link
    const CommandPacket read(Cmd::ReadByte, {'E', 0x00, 0x01, 0x20, 0x00});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        device.log.clear();
        device.schedule(platform.tickMs() + 1, c.staleBeforeTheCall);
        platform.advance(20);
        device.onReceive = [&](const QByteArray &b, qint64 at) {
            // The log already contains the packet being answered, so a size of 1 marks the first
            // try.
            device.reply((device.log.size() == 1 ? c.noiseBeforeTheFirstEcho : QByteArray()) + b,
                         at + 2);
        };
        EXPECT_TRUE(parts(*session).sender().SendLoggerCommand(read));
        EXPECT_EQ(device.log.size(), c.tries);
        port->clearInput();
    }
}

TEST_F(PacketSenderTest, PortErrorDuringAKeyStillRestoresReceiverAndWatchdog) {
    connectMeter();
    parts(*session).mainTimer().start();
    // The port keeps failing to the end of the test, so the receiver and the watchdog must come
    // back without any working I/O.
    port->failIo(true);
    session->pressKey(Cmd::KeyMem); // must not throw
    EXPECT_TRUE(parts(*session).mainTimer().isActive());
    EXPECT_TRUE(bool(port->rxHandler()));
}

TEST_F(PacketSenderTest, ArrowAndBacklightKeysGoRawWithoutRestartingTheStream) {
    connectMeter();
    for (std::uint8_t key : {Cmd::KeyUp, Cmd::KeyUp, Cmd::KeyDown, Cmd::KeyBacklight})
        session->pressKey(key);
    // The device echoes nothing here, yet there is one packet per key press: raw keys are neither
    // repeated nor checked, and two equal presses in a row both go out.
    EXPECT_EQ(device.log.size(), 4);
    EXPECT_EQ(sent(Cmd::KeyUp), 2);
    EXPECT_EQ(sent(Cmd::ResumeStream), 0);
    EXPECT_EQ(platform.tickMs(), 0); // nothing waited
}

} // namespace
