/*
 * Switches on one fault at a time in the simulated meter and checks that it does just what it
 * claims, since tests of the link and downloads build on these faults. Time is virtual: each
 * listen or exchange moves the clock on and returns what arrived, so the byte counts are exact. A
 * streaming meter sends a frame every 500 ms. Some faults use themselves up, others hold until
 * they are cleared.
 */
#include "MeterLine.h"

#include <gtest/gtest.h>

using namespace lx742;
using namespace lx742::sim;
using namespace lx742::sim::test;

namespace {
QByteArray streamFor(MeterLine &line, int ms) {
    line.port.write(packet(Cmd::ResumeStream).toBytes());
    return line.listen(ms);
}
} // namespace

TEST(SimMeterFaults, BadFrameChecksumsSpoilFramesButNotTheirLength) {
    MeterLine line;
    line.meter.faults().badFrameChecksumCount = 2;
    QByteArray bytes = streamFor(line, 2000);
    EXPECT_EQ(bytes.size(), 4 * DisplayFrame::kSize);
    EXPECT_EQ(goodFrames(bytes).size(), 2u);
    EXPECT_EQ(goodFrames(bytes.left(2 * DisplayFrame::kSize)).size(), 0u); // the first two

    // Unlike the count above, which is used up after two frames, this flag spoils each frame while
    // it is set.
    line.meter.faults().badFrameChecksums = true;
    bytes = line.listen(2000);
    EXPECT_EQ(bytes.size(), 4 * DisplayFrame::kSize);
    EXPECT_TRUE(goodFrames(bytes).empty());
}

TEST(SimMeterFaults, GarbageGoesOutOnceBeforeTheNextFrame) {
    MeterLine line;
    line.meter.faults().garbageBeforeNextFrame = QByteArray("\x02\x55\x03", 3);
    const QByteArray bytes = streamFor(line, 1000);
    EXPECT_EQ(bytes.left(3), QByteArray("\x02\x55\x03", 3));
    // The garbage is added and replaces nothing: 1000 ms still bring two whole frames behind the
    // three bytes.
    EXPECT_EQ(bytes.size(), 3 + 2 * DisplayFrame::kSize);
    EXPECT_EQ(goodFrames(bytes).size(), 2u);
}

TEST(SimMeterFaults, ABadBlockChecksumComesOnceAndTheRepeatIsGood) {
    MeterLine line;
    // Blocks are numbered from 0, so the one sent with DumpStart is good and the first BlockAck
    // brings the bad one.
    line.meter.faults().badBlockChecksum = 1;
    // The first eight bytes are the echo of DumpStart; the block is what follows.
    const QByteArray first = line.exchange(packet(Cmd::DumpStart), 200).mid(8);
    const QByteArray bad = line.exchange(packet(Cmd::BlockAck), 150);
    const QByteArray again = line.exchange(packet(Cmd::BlockNak), 150);
    ASSERT_EQ(first.size(), 65);
    ASSERT_EQ(bad.size(), 65);
    EXPECT_EQ(bad.left(64), again.left(64));
    // The fault adds one to the checksum and leaves the data alone. The cast lets a good sum of
    // 0xFF wrap to 0.
    EXPECT_EQ(std::uint8_t(bad[64]), std::uint8_t(again[64] + 1));
    // The fault clears itself to -1 once used; otherwise the repeat would be bad too and a retry
    // could not succeed.
    EXPECT_EQ(line.meter.faults().badBlockChecksum, -1);
}

TEST(SimMeterFaults, SilenceAfterBlocksHoldsForEveryTransfer) {
    MeterLine line;
    line.meter.faults().silenceAfterBlocks = 2;
    EXPECT_EQ(line.exchange(packet(Cmd::DumpStart), 200).size(), 8 + 65);
    EXPECT_EQ(line.exchange(packet(Cmd::BlockAck), 200).size(), 65);
    EXPECT_TRUE(line.exchange(packet(Cmd::BlockAck), 3000).isEmpty());
    // A BlockNak does not bring back the last block either; only a new DumpStart restarts the
    // count of blocks.
    EXPECT_TRUE(line.exchange(packet(Cmd::BlockNak), 3000).isEmpty());
    EXPECT_EQ(line.exchange(packet(Cmd::DumpStart), 200).size(), 8 + 65); // a new start
}

TEST(SimMeterFaults, NoEchoForACodeIgnoresThatCommandOnly) {
    MeterLine line;
    line.meter.faults().noEchoFor = {Cmd::KeyFastSlow, Cmd::DumpStart};
    EXPECT_TRUE(line.exchange(packet(Cmd::KeyFastSlow)).isEmpty());
    // The command is not carried out at all, rather than carried out without an echo.
    EXPECT_FALSE(line.meter.state().slow);
    EXPECT_TRUE(line.exchange(packet(Cmd::DumpStart)).isEmpty());
    EXPECT_EQ(line.exchange(packet(Cmd::KeyAC)), packet(Cmd::KeyAC).toBytes());
    EXPECT_EQ(line.meter.heard().size(), 3u); // heard all the same
}

TEST(SimMeterFaults, AnUnpluggedMeterHearsAndSaysNothingUntilPluggedIn) {
    MeterLine line;
    streamFor(line, 100);
    line.meter.faults().unplugged = true;
    EXPECT_TRUE(line.listen(600).size() <= DisplayFrame::kSize); // at most the frame in flight
    EXPECT_TRUE(line.exchange(packet(Cmd::KeyAC), 2000).isEmpty());
    EXPECT_TRUE(line.exchange(packet(Cmd::Identify), 2000).isEmpty());
    // Packets sent while unplugged are lost, not queued: the key has no effect now or after
    // plugging in.
    EXPECT_FALSE(line.meter.state().weightingC);
    EXPECT_TRUE(line.meter.heard().size() == 1u); // only the ResumeStream

    line.meter.faults().unplugged = false;
    EXPECT_EQ(goodFrames(line.listen(1000)).size(), 2u); // it kept streaming
    // Identify is answered by its text alone, without an echo. The match also needs the 300 ms to
    // fall between two frames.
    EXPECT_EQ(line.exchange(packet(Cmd::Identify)), "L742");
}

TEST(SimMeterFaults, DelayedEchoMissesTheLinkWindow) {
    MeterLine line;
    line.meter.faults().echoDelayMs = 150;
    line.port.write(packet(Cmd::KeyClock).toBytes());
    EXPECT_FALSE(line.port.waitForBytes(1, 100));
    // The two waits add up: the echo is due at 150 ms, after the first 100 ms and within the next
    // 100.
    EXPECT_TRUE(line.port.waitForBytes(8, 100));
    // Replies that follow an echo wait for it.
    line.port.read(8);
    line.port.write(readByte(20).toBytes());
    // Nine bytes are the echo and the value read. The value comes behind the delayed echo, so they
    // are complete only in the 50 ms after this wait.
    EXPECT_FALSE(line.port.waitForBytes(9, 150));
    EXPECT_TRUE(line.port.waitForBytes(9, 50));
}
