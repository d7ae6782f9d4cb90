/*
 * Reads the memory header by a recall and checks its result, its commands and its timing. recall()
 * holds the PortGuard for one call, so the link is running again when a test looks at it.
 */
#include "TransferFixture.h"
#include "session/MeterSessionParts.h"

using namespace lx742;
using namespace lx742::test;

namespace {

class RecallTransferTest : public TransferFixture {
protected:
    TransferResult recall() {
        PortGuard guard(link(), PortUse::Recall);
        return memory().RecallHeader(guard, image, progress);
    }
    QByteArray image;
};

TEST_F(RecallTransferTest, ReadsTheHeaderAndEndsWithRecallEnd) {
    fillMemory(64 * 100);
    EXPECT_EQ(recall(), TransferResult::Complete);
    // The header is 1024 bytes, 16 blocks of 64, however much memory is used.
    EXPECT_EQ(image, meter.memory().image().left(1024));
    const std::vector<std::uint8_t> tail{Cmd::BlockAck, Cmd::DumpStop, Cmd::RecallEnd};
    const std::vector<std::uint8_t> codes = heardCodes();
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(std::vector<std::uint8_t>(codes.end() - 3, codes.end()), tail);
    EXPECT_FALSE(session->link().PortOwned);
    EXPECT_TRUE(parts(*session).mainTimer().isActive());
    const quint64 framed = session->link().FramesFramed;
    platform.advance(3000);
    EXPECT_GT(session->link().FramesFramed, framed);
}

TEST_F(RecallTransferTest, WaitsBeforeQuiescingTheLinkUnderTheHourglass) {
    fillMemory(64 * 20);
    const qint64 start = platform.tickMs();
    EXPECT_EQ(recall(), TransferResult::Complete);
    ASSERT_EQ(view.busyTicks.size(), 1);
    // One wait of about 100 ms passes before the view is told that the link is busy.
    EXPECT_EQ(view.busyTicks.front() - start, 101);
}

TEST_F(RecallTransferTest, MeterThatSendsNoBlockTimesOutAndStillGetsRecallEnd) {
    meter.faults().silenceAfterBlocks = 0;
    EXPECT_EQ(recall(), TransferResult::Short);
    EXPECT_TRUE(image.isEmpty());
    // RecallEnd goes out last even when no block came.
    EXPECT_EQ(heardCodes().back(), Cmd::RecallEnd);
}

TEST_F(RecallTransferTest, PortErrorIsPortLost) {
    // Fails the port at the first good block; the receiver is attached again although the error
    // persists.
    progress.onReceived = [&](int) { port->failIo(true); };
    EXPECT_EQ(recall(), TransferResult::PortLost);
    EXPECT_TRUE(bool(port->rxHandler()));
}

} // namespace
