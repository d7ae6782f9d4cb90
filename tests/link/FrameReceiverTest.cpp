/*
 * Feeds raw bytes to the frame receiver through a simulated port and checks what it makes of them:
 * frames decoded and acknowledged, checksum errors counted, incomplete tails kept in RxBuffer.
 * deliver() decides which bytes share one receive event, while the 256-byte test calls
 * Comm1RxChar() itself. connectMeter() marks the meter as already known. Tests that go without it
 * open the port and attach the receiver by hand, so their first good frame runs the identification
 * exchange from inside the receiver.
 */
#include "LinkFixture.h"
#include "session/MeterSessionParts.h"

using namespace lx742;
using namespace lx742::test;

namespace {

class FrameReceiverTest : public LinkFixture {
protected:
    // Delivers each chunk whole to one receive event.
    void deliver(const QList<QByteArray> &chunks) {
        for (const QByteArray &c : chunks) {
            // With the handler off, the bytes pile up in the port instead of being taken as they
            // trickle in. The wait of 2 ms per byte lets the chunk arrive complete before the
            // handler is put back for a single event.
            const SerialPort::RxHandler handler = port->rxHandler();
            port->setRxHandler(nullptr);
            device.schedule(platform.tickMs() + 1, c);
            platform.advance(c.size() * 2 + 5);
            port->setRxHandler(handler);
            platform.advance(1);
        }
        platform.advance(50);
    }
};

// One input and the state expected after it. decodes is also the number of FrameAck packets
// expected, since only a decoded frame is acknowledged; FramesFramed counts bad-checksum frames as
// well.
struct StreamCase {
    const char *name;
    QList<QByteArray> chunks;
    int decodes;
    int FramesFramed;
    int ChecksumErrors;
    int leftInBuffer;
};

QByteArray good(std::uint16_t tenths = 555) {
    return FrameBuilder().withReading(tenths).bytes();
}

QByteArray badChecksum() {
    QByteArray f = good();
    // Only the checksum byte changes, so the result is still framed and fails no earlier than the
    // checksum comparison.
    f[DisplayFrame::kChecksum] = char(f[DisplayFrame::kChecksum] + 1);
    return f;
}

// A bad-checksum candidate whose last 14 bytes are the start of a good frame.
QList<QByteArray> goodFrameInsideABadOne() {
    // The 5 bytes in front move that 0x03 to index 5 + 13 = 18, the last of a 19-byte frame, so
    // the candidate is framed. Of the 5 + 19 = 24 bytes, dropping 19 leaves 5, and the good frame
    // inside is lost with them.
    QByteArray inner = FrameBuilder().withSeconds(0x03).bytes(); // 0x03 at offset 13
    return {QByteArray("\x02\x11\x22\x33\x44", 5) + inner};
}

TEST_F(FrameReceiverTest, CutsFramesOutOfTheStream) {
    const QByteArray frame = good();
    // A frame is 19 bytes, so 18 stay buffered, while bytes that hold no start byte are discarded.
    // In the lost-start case the 0x02 inside the payload is a false start: it counts neither as a
    // frame nor as a checksum error, and the receiver still finds good(600) behind it.
    const QList<StreamCase> cases = {
        {"split across reads", {frame.left(7), frame.mid(7)}, 1, 1, 0, 0},
        {"18 bytes wait for more", {frame.left(18)}, 0, 0, 0, 18},
        {"40 bytes without a start byte", {QByteArray(40, '\x55')}, 0, 0, 0, 0},
        {"garbage before a frame", {QByteArray("\x11\x22\x33") + frame}, 1, 1, 0, 0},
        {"bad checksum drops all 19 bytes", goodFrameInsideABadOne(), 0, 1, 1, 5},
        {"lost start byte, 0x02 in the payload", {frame.mid(1) + good(600)}, 1, 1, 0, 0},
        {"two frames in one read", {frame + good(700)}, 2, 2, 0, 0},
        {"bad frame then good", {badChecksum() + frame}, 1, 2, 1, 0},
    };
    for (const StreamCase &c : cases) {
        SCOPED_TRACE(c.name);
        LinkState &s = session->link();
        // All cases share one session, so the buffer, the counters and both logs must start empty
        // or the counts of the previous case would add up.
        s.RxBuffer.clear();
        s.FramesFramed = s.ChecksumErrors = 0;
        decoded.clear();
        device.log.clear();
        if (!port->isOpen())
            connectMeter();
        deliver(c.chunks);
        EXPECT_EQ(decoded.size(), c.decodes);
        EXPECT_EQ(sent(Cmd::FrameAck), c.decodes);
        EXPECT_EQ(int(s.FramesFramed), c.FramesFramed);
        EXPECT_EQ(int(s.ChecksumErrors), c.ChecksumErrors);
        EXPECT_EQ(s.RxBuffer.size(), c.leftInBuffer);
        EXPECT_FALSE(s.RxBusy);
        EXPECT_GT(view.frameCounts, 0);
    }
}

TEST_F(FrameReceiverTest, TwoFramesAreDecodedInOrder) {
    connectMeter();
    deliver({good(555) + good(700)});
    ASSERT_EQ(decoded.size(), 2);
    // withReading() takes tenths: 555 comes out as 55.5 and 700 as 70.0.
    EXPECT_FLOAT_EQ(decoded[0], 55.5f);
    EXPECT_FLOAT_EQ(decoded[1], 70.0f);
}

TEST_F(FrameReceiverTest, FirstGoodFrameIdentifiesTheMeterThenIsDecoded) {
    // MeterConnected stays false here, which is what makes the first good frame trigger an
    // Identify. That same frame must survive the exchange and be decoded and acknowledged
    // afterwards.
    port->open();
    parts(*session).connection().attachReceiver();
    device.onReceive = [&](const QByteArray &b, qint64 at) {
        if (b == packet(Cmd::Identify))
            device.reply("x742", at + 5);
    };
    deliver({good()});
    EXPECT_EQ(sent(Cmd::Identify), 1);
    EXPECT_TRUE(session->link().MeterConnected);
    EXPECT_EQ(decoded.size(), 1);
    EXPECT_EQ(sent(Cmd::FrameAck), 1);
    EXPECT_EQ(sent(Cmd::ResumeStream), 1);
    EXPECT_EQ(session->link().status, LinkStatus::Connected);
    EXPECT_EQ(session->link().portInUse(), "/dev/ttyA");
    EXPECT_EQ(view.streamStarts, 1);
    EXPECT_TRUE(parts(*session).mainTimer().isActive());
    // The exchange blocks for its two waits.
    EXPECT_GE(platform.sleptMs(), 1100);
}

TEST_F(FrameReceiverTest, IdentificationWithoutAReplyStillConnectsAndKeepsRecordingCommands) {
    port->open();
    parts(*session).connection().attachReceiver();
    // Set before the frame arrives, so the last check shows that an unanswered identification
    // leaves the flag alone.
    session->recording().RealTimeRunning = true;
    deliver({good()});
    EXPECT_TRUE(session->link().MeterConnected);
    EXPECT_EQ(session->link().status, LinkStatus::Connected);
    EXPECT_TRUE(session->recording().RealTimeRunning);
}

TEST_F(FrameReceiverTest, EachReceiveCallTakesAtMost256Bytes) {
    connectMeter();
    port->setRxHandler(nullptr); // the calls below stand for the port's events
    QByteArray frames;
    for (int i = 0; i < 32; ++i)
        frames += good(500 + i);
    device.schedule(platform.tickMs() + 1, frames);
    platform.advance(700);
    ASSERT_EQ(port->bytesWaiting(), 608);
    // 32 frames of 19 bytes are 608 bytes. The first call takes 256 and leaves 352: 13 frames (247
    // bytes) are complete and 9 bytes wait in RxBuffer. After the second, 512 bytes hold 26 frames
    // (494) with 18 left over; the last 96 complete the remaining 6.
    const struct {
        int leftInPort;
        int decodedSoFar;
    } calls[] = {{352, 13}, {96, 26}, {0, 32}};
    for (const auto &c : calls) {
        parts(*session).receiver().Comm1RxChar();
        EXPECT_EQ(port->bytesWaiting(), c.leftInPort);
        EXPECT_EQ(decoded.size(), c.decodedSoFar);
    }
}

TEST_F(FrameReceiverTest, StaleBytesAreClearedBeforeTheIdentification) {
    port->open();
    parts(*session).connection().attachReceiver();
    // Starts at -1 so that an Identify that is never sent cannot pass for an empty port. The
    // filler is sized so that 237 + 19 = 256 bytes fill one read exactly.
    int waitingAtIdentify = -1;
    device.onReceive = [&](const QByteArray &b, qint64 at) {
        if (b == packet(Cmd::Identify)) {
            waitingAtIdentify = port->bytesWaiting();
            device.reply("x742", at + 5);
        }
    };
    // The good frame ends the first read; the 40 bytes after it stay in the port.
    deliver({QByteArray(237, '\x55') + good() + QByteArray(40, '\x55')});
    EXPECT_TRUE(session->link().MeterConnected);
    EXPECT_EQ(waitingAtIdentify, 0);
    EXPECT_EQ(decoded.size(), 1);
}

TEST_F(FrameReceiverTest, PortErrorsLeaveNeitherReceiverBusyNorTheLinkWithoutWatchdog) {
    // During a plain receive.
    connectMeter();
    // schedule() takes a time on the virtual clock, not a delay: the frame is due at 5 ms, and the
    // port starts failing at 2 ms.
    device.schedule(5, good());
    platform.advance(2);
    port->failIo(true);
    platform.advance(50);
    EXPECT_FALSE(session->link().RxBusy);

    // During the identification exchange: the port fails after the Identify.
    port->close();
    port->open();
    // Marks the meter as unknown again, so the next good frame goes through the identification
    // instead of a plain receive.
    session->link().MeterConnected = false;
    device.onReceive = [&](const QByteArray &b, qint64) {
        if (b == packet(Cmd::Identify))
            port->failIo(true);
    };
    deliver({good()});
    EXPECT_FALSE(session->link().RxBusy);
    EXPECT_TRUE(parts(*session).mainTimer().isActive());
    // deliver() reattached the handler before the event ran, so a receiver dropped by the failed
    // exchange would show up here.
    EXPECT_TRUE(bool(port->rxHandler()));
}

} // namespace
