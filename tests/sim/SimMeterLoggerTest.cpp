#include "MeterLine.h"

#include <gtest/gtest.h>

using namespace lx742;
using namespace lx742::sim;
using namespace lx742::sim::test;

namespace {

constexpr int kBlock = SimulatedMeter::kBlockSize + 1;

// A memory whose byte at address a is a's low byte, so blocks tell where they came from.
void fillCounting(SimulatedMeter &meter) {
    QByteArray image(LoggerMemory::kLoggerSize, 0);
    for (int a = 0; a < image.size(); ++a)
        image[a] = char(a);
    meter.memory().loadImage(image);
}

bool blockIs(const QByteArray &block, int number) {
    if (block.size() != kBlock)
        return false;
    unsigned sum = 0;
    for (int i = 0; i < 64; ++i) {
        if (at(block, i) != std::uint8_t(number * 64 + i))
            return false;
        sum += at(block, i);
    }
    return at(block, 64) == (sum & 0xFF);
}

} // namespace

TEST(SimMeter, DumpSendsBlocksOnAckRepeatsOnNakAndStopsOnStop) {
    MeterLine line;
    fillCounting(line.meter);
    // The logger packet's leftover argument bytes do not matter.
    const CommandPacket start = packet(Cmd::DumpStart, {'E', 0, 0, 13, 0});
    QByteArray got = line.exchange(start, 200);
    ASSERT_EQ(got.size(), 8 + kBlock);
    EXPECT_EQ(got.left(8), start.toBytes());
    EXPECT_TRUE(blockIs(got.mid(8), 0));

    const struct {
        std::uint8_t code;
        int block;
    } steps[] = {{Cmd::BlockAck, 1}, {Cmd::BlockNak, 1}, {Cmd::BlockAck, 2}, {Cmd::BlockAck, 3}};
    for (const auto &s : steps) {
        got = line.exchange(packet(s.code, {'E', 0, 0, 13, 0}), 150);
        EXPECT_TRUE(blockIs(got, s.block)) << got.toHex(' ').constData();
    }
    // During the transfer 'Q' is DumpStop, not the RECALL key: no echo, no more blocks.
    // After a download the meter goes back to streaming.
    got = line.exchange(packet(Cmd::DumpStop), 600);
    EXPECT_EQ(got.size(), 2 * DisplayFrame::kSize);
    EXPECT_EQ(goodFrames(got).size(), 2u);
    EXPECT_FALSE(line.meter.transferActive());
    EXPECT_FALSE(line.meter.state().read);
}

TEST(SimMeter, DumpEndsAfterTheLastBlockOfTheLoggerMemory) {
    MeterLine line;
    line.exchange(packet(Cmd::DumpStart), 200);
    for (int b = 1; b < SimulatedMeter::kBlockCount; ++b) {
        line.port.write(packet(Cmd::BlockAck).toBytes());
        line.platform.sleepMs(150);
    }
    line.port.read(1 << 20);
    EXPECT_EQ(line.meter.blocksSent(), SimulatedMeter::kBlockCount);
    EXPECT_TRUE(line.exchange(packet(Cmd::BlockAck), 200).isEmpty());
}

TEST(SimMeter, RecallEndsTheTransferAndResumesTheStream) {
    MeterLine line;
    line.exchange(packet(Cmd::DumpStart), 200);
    // 'X' during a transfer is RecallEnd; afterwards frames come again.
    line.port.write(packet(Cmd::RecallEnd).toBytes());
    const QByteArray bytes = line.listen(600);
    EXPECT_FALSE(line.meter.transferActive());
    EXPECT_EQ(goodFrames(bytes).size(), 2u);
}

TEST(SimMeter, ReadsAndWritesSingleBytes) {
    MeterLine line;
    line.meter.memory().write(0x1234, 0xC8);
    QByteArray got = line.exchange(readByte(0x1234), 200);
    EXPECT_EQ(got, readByte(0x1234).toBytes() + "\xC8");

    got = line.exchange(writeByte(13, 0x9A), 200);
    EXPECT_EQ(got, writeByte(13, 0x9A).toBytes()); // the echo alone
    EXPECT_EQ(line.meter.memory().read(13), 0x9A);

    // In command mode the written byte is read back after the echo, also
    // above the logger memory, where the memory test writes.
    line.exchange(CommandPacket(Cmd::CommandMode), 100);
    got = line.exchange(writeByte(0xFF00, 0x96), 200);
    EXPECT_EQ(got, writeByte(0xFF00, 0x96).toBytes() + "\x96");
    EXPECT_EQ(line.exchange(readByte(0xFF00), 200), readByte(0xFF00).toBytes() + "\x96");
}

TEST(SimMeter, SetupPacketsAreAnsweredAsTheSetupWindowExpects) {
    MeterLine line;
    line.port.write(packet(Cmd::ResumeStream).toBytes());
    line.listen(100);
    // CommandMode: no answer, and the stream stops for the exchanges.
    EXPECT_TRUE(line.exchange(CommandPacket(Cmd::CommandMode), 100).isEmpty());
    EXPECT_TRUE(line.meter.commandMode());
    EXPECT_TRUE(line.listen(1500).isEmpty());

    line.meter.setFirmwareVersion(123);
    EXPECT_EQ(line.exchange(CommandPacket(Cmd::ReadVersion)),
              CommandPacket(Cmd::ReadVersion).toBytes() + char(123));

    const CommandPacket rtc = CommandPacket::fromText("rtc");
    const CommandPacket clock = packet(0x31, {0x03, 0x05, 0x14, 0x07, 0x09});
    EXPECT_EQ(line.exchange(rtc), rtc.toBytes());
    EXPECT_EQ(line.exchange(clock), clock.toBytes());
    EXPECT_EQ(line.exchange(CommandPacket::fromText("ti")).toHex(' '),
              "31 03 03 05 14 07 09 00"); // year, weekday, month, day, hour, minute, second

    const CommandPacket interval = packet('i', {'n', 't', 0x01, 0x60, 0});
    EXPECT_EQ(line.exchange(interval), interval.toBytes());
    EXPECT_EQ(line.meter.memory().intervalMinutesBcd(), 0x01);
    EXPECT_EQ(line.meter.memory().intervalSecondsBcd(), 0x60);

    // Header read: the echo stands alone for a moment, then block 0.
    const CommandPacket header = packet(Cmd::DumpStart, {'i', 0, 0, 0, 0});
    line.port.write(header.toBytes());
    ASSERT_TRUE(line.port.waitForBytes(8, 2500));
    EXPECT_EQ(line.port.bytesWaiting(), 8);
    const QByteArray got = line.listen(200);
    ASSERT_EQ(got.size(), 8 + kBlock);
    EXPECT_EQ(got.mid(8 + 14, 2).toHex(), "0160");
    EXPECT_TRUE(line.exchange(packet(Cmd::DumpStop, {'i', 0, 0, 0, 0}), 200).isEmpty());
    EXPECT_TRUE(line.meter.commandMode()); // still no stream

    line.meter.memory().appendDataSet(DataSetSpec{QDateTime::currentDateTime(), 0x08, 0, 2, {}});
    EXPECT_TRUE(line.exchange(CommandPacket::fromText("erase")).isEmpty());
    EXPECT_EQ(line.meter.memory().dataSetCount(), 0);

    EXPECT_TRUE(line.exchange(CommandPacket::fromText("boot")).isEmpty());
    EXPECT_EQ(line.meter.rebootCount(), 1);
    EXPECT_FALSE(line.meter.commandMode());
}

TEST(SimMeter, ClockDataIsOnlyTakenRightAfterSetClock) {
    MeterLine line;
    const CommandPacket clock = packet(0x31, {0x03, 0x05, 0x14, 0x07, 0x09});
    EXPECT_TRUE(line.exchange(clock).isEmpty()); // unknown packet on its own
    line.exchange(CommandPacket::fromText("rtc"));
    line.listen(4000); // too late
    EXPECT_TRUE(line.exchange(clock).isEmpty());
    EXPECT_EQ(line.meter.clockAt(line.platform.tickMs()).date(), QDate(2026, 12, 15));
}

TEST(SimMeter, CalibrateIsTakenSilently) {
    MeterLine line;
    EXPECT_TRUE(line.exchange(packet(Cmd::Calibrate, {3, 7, 0, 0, 0})).isEmpty());
    EXPECT_EQ(line.meter.calibration().lo, 3);
    EXPECT_EQ(line.meter.calibration().hi, 7);
    EXPECT_EQ(line.meter.calibration().writes, 1);
}
