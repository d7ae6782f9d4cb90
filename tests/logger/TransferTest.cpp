/*
 * Drives BlockTransfer against the simulated meter and injects faults: bad checksums, cut blocks,
 * silence, a lost port, a cancel. Each run() starts a dump under its own PortGuard and records
 * when the transfer began and ended on the virtual clock; the tests then compare the image, the
 * commands heard and the times in RecordingProgress. heard() counts over the whole life of the
 * meter, so a test with several runs has to take differences.
 */
#include "TransferFixture.h"

#include <algorithm>

using namespace lx742;
using namespace lx742::test;

namespace {

// A block of equal data bytes followed by its checksum: for fill 0x03, 64 * 3 = 192. checksumDelta
// shifts the checksum to make it wrong, and a size of 64 cuts it off.
QByteArray block(std::uint8_t fill, int checksumDelta, int size = BlockTransfer::kBlockBytes) {
    QByteArray b(BlockTransfer::kBlockBytes, char(fill));
    b[BlockTransfer::kBlockData] = char((fill * 64 + checksumDelta) & 0xFF);
    return b.left(size);
}

TEST(BlockChecksum, IsTheSumOfTheDataBytesModulo256) {
    const struct {
        QByteArray bytes;
        bool good;
    } cases[] = {
        {block(0x00, 0), true},      {block(0x03, 0), true}, // 192
        {block(0xFF, 0), true},                              // 16,320 wraps to 0xC0
        {block(0x03, 1), false},                             // off by one
        {block(0x03, -1), false},                            // off by one the other way
        {block(0x03, 0, 64), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BlockTransfer::blockIsGood(c.bytes), c.good) << c.bytes.toHex().constData();
}

class TransferTest : public TransferFixture {
protected:
    TransferResult run(int stopAbove, int wanted) {
        PortGuard guard(link(), PortUse::Download);
        startDump(guard);
        // Taken after the dump has started, so pausing the link does not count towards the
        // transfer's time.
        runStart = platform.tickMs();
        const TransferResult r = transfer().run(image, stopAbove, wanted, progress);
        runEnd = platform.tickMs();
        return r;
    }
    QByteArray memoryBytes(int n) { return meter.memory().image().left(n); }

    QByteArray image;
    qint64 runStart = 0;
    qint64 runEnd = 0;
};

TEST_F(TransferTest, BadBlockIsAnsweredWithNakAndNotCounted) {
    fillMemory(640);
    meter.faults().badBlockChecksum = 3;
    EXPECT_EQ(run(639, 640), TransferResult::Complete);
    EXPECT_EQ(image, memoryBytes(640));
    EXPECT_EQ(heard(Cmd::BlockNak), 1);
    // Running totals in steps of 64: the refused block leaves no entry, and its repeat takes its
    // place.
    const std::vector<int> counts{64, 128, 192, 256, 320, 384, 448, 512, 576, 640};
    EXPECT_EQ(progress.receivedCounts, counts);
    EXPECT_EQ(heard(Cmd::DumpStop), 1);
}

TEST_F(TransferTest, MoreThanTwentyBadBlocksStopTheDump) {
    const struct {
        int bad;
        TransferResult result;
        int naks;
    } cases[] = {
        {20, TransferResult::Complete, 20},
        {21, TransferResult::TooManyErrors, 21},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bad);
        fillMemory(640);
        image.clear();
        // Both cases share one meter, so the counts from before this run are subtracted.
        const int naksBefore = heard(Cmd::BlockNak);
        const int stopsBefore = heard(Cmd::DumpStop);
        meter.faults().badBlocksInRow = c.bad;
        EXPECT_EQ(run(639, 640), c.result);
        EXPECT_EQ(heard(Cmd::BlockNak) - naksBefore, c.naks);
        EXPECT_EQ(heard(Cmd::DumpStop) - stopsBefore, 1);
        EXPECT_FALSE(meter.transferActive());
    }
}

TEST_F(TransferTest, PartialBlockIsDroppedAfterOneAndAHalfSeconds) {
    fillMemory(640);
    meter.faults().cutBlock = 2;
    EXPECT_EQ(run(639, 640), TransferResult::Complete);
    EXPECT_EQ(image, memoryBytes(640));
    EXPECT_EQ(heard(Cmd::BlockNak), 1);
    // The third block is the one that waited for the limit. The 300 ms on top leave room for the
    // NAK and the repeated block, 65 bytes or about 68 ms at 9600 8N1.
    const qint64 gap = progress.receivedTicks[2] - progress.receivedTicks[1];
    EXPECT_GT(gap, BlockTransfer::kPartialLimitMs);
    EXPECT_LT(gap, BlockTransfer::kPartialLimitMs + 300);
}

TEST_F(TransferTest, SilentMeterEndsTheTransferThreeSecondsAfterItsLastBlock) {
    fillMemory(640);
    meter.faults().silenceAfterBlocks = 4;
    EXPECT_EQ(run(639, 640), TransferResult::Short);
    EXPECT_EQ(image, memoryBytes(256));
    // The last block's acknowledgement is repeated ten times, 100 ms apart.
    EXPECT_EQ(heard(Cmd::BlockAck), 3 + BlockTransfer::kAckRepeats);
    const qint64 quiet = runEnd - progress.receivedTicks.back();
    EXPECT_GE(quiet, BlockTransfer::kQuietLimitMs);
    EXPECT_LT(quiet, BlockTransfer::kQuietLimitMs + 100);
    // After silence the transfer ends by itself, without a DumpStop.
    EXPECT_EQ(heard(Cmd::DumpStop), 0);
}

TEST_F(TransferTest, NextBlockIsReadAsSoonAsItArrivesWithoutRepeatingTheAck) {
    fillMemory(64 * 50);
    EXPECT_EQ(run(64 * 50 - 1, 64 * 50), TransferResult::Complete);
    EXPECT_EQ(heard(Cmd::BlockAck), 50);
    // 65 block bytes and 8 ack bytes at 9600 8N1 take 76 ms; a host that
    // idled 100 ms after each ack would need 176.
    for (std::size_t i = 1; i < progress.receivedTicks.size(); ++i)
        EXPECT_LE(progress.receivedTicks[i] - progress.receivedTicks[i - 1], 80) << i;
}

TEST_F(TransferTest, WindowEventsRunAtLeastEveryHundredMilliseconds) {
    fillMemory(640);
    meter.faults().silenceAfterBlocks = 5;
    meter.faults().badBlockChecksum = 2;
    run(639, 640);
    ASSERT_FALSE(progress.eventTicks.empty());
    // The stretches before the first event and after the last one count too, not just those
    // between events.
    EXPECT_LE(progress.eventTicks.front() - runStart, BlockTransfer::kEventSliceMs);
    EXPECT_LE(runEnd - progress.eventTicks.back(), BlockTransfer::kEventSliceMs);
    qint64 longest = 0;
    for (std::size_t i = 1; i < progress.eventTicks.size(); ++i)
        longest = std::max(longest, progress.eventTicks[i] - progress.eventTicks[i - 1]);
    EXPECT_LE(longest, BlockTransfer::kEventSliceMs);
    // Makes sure the run really included the long quiet wait; a short run would meet the limits
    // above without testing it.
    EXPECT_GT(runEnd - runStart, BlockTransfer::kQuietLimitMs);
}

TEST_F(TransferTest, CancelSendsDumpStop) {
    fillMemory(64 * 20);
    // 320 bytes are five blocks; the image must hold exactly these, so no sixth block is taken
    // after the request.
    progress.stopWhen = [&] { return progress.last() >= 320; };
    EXPECT_EQ(run(64 * 20 - 1, 64 * 20), TransferResult::Cancelled);
    EXPECT_EQ(image.size(), 320);
    EXPECT_EQ(heard(Cmd::DumpStop), 1);
    EXPECT_EQ(heardCodes().back(), Cmd::DumpStop);
    EXPECT_FALSE(meter.transferActive());
}

TEST_F(TransferTest, PortErrorAbandonsTheTransfer) {
    fillMemory(64 * 20);
    // The port fails while the fourth block is being reported, and that block stays in the image.
    progress.onReceived = [&](int bytes) {
        if (bytes == 256)
            port->failIo(true);
    };
    EXPECT_EQ(run(64 * 20 - 1, 64 * 20), TransferResult::PortLost);
    EXPECT_EQ(image.size(), 256);
}

} // namespace
