/*
 * Runs memory downloads, header repairs and port ownership against a simulated meter on simulated
 * time. A test typically fills the meter's memory, sets faults or hooks, calls download() and then
 * compares the result, the image, the commands the meter heard and the calls that
 * RecordingProgress noted. Every transfer here works under a PortGuard, which takes the port from
 * the link and gives it back when its scope ends, so checks on the restored link must come after
 * that scope. The hooks on progress run inside the transfer, which lets a test unplug the port or
 * cancel between two blocks.
 */
#include "TransferFixture.h"
#include "logger/MemoryLayout.h"
#include "session/MeterSessionParts.h"

#include <algorithm>

using namespace lx742;
using namespace lx742::test;

namespace {

class DownloadTest : public TransferFixture {
protected:
    // The guard lives only as long as this call, so the link already has the port back when the
    // caller sees the result.
    DownloadResult download(bool graphJustOpened = false) {
        PortGuard guard(link(), PortUse::Download);
        return memory().DownloadMemory(guard, image, lastAddress, progress, graphJustOpened);
    }
    QByteArray memoryBytes(int n) { return meter.memory().image().left(n); }
    // The link runs again: receiver attached, watchdog ticking, frames decoded.
    void expectLinkBack() {
        EXPECT_FALSE(session->link().PortOwned);
        EXPECT_TRUE(bool(port->rxHandler()));
        EXPECT_TRUE(parts(*session).mainTimer().isActive());
        // Frames decoded before the transfer are in this counter too, so only growth from here on
        // shows a running link.
        const quint64 framed = session->link().FramesFramed;
        platform.advance(5000);
        EXPECT_GT(session->link().FramesFramed, framed);
        EXPECT_TRUE(session->link().MeterConnected);
    }

    QByteArray image;
    // Neither an address nor the -1 that an unreadable size gives, so a download that never sets
    // it is noticed.
    int lastAddress = -2;
};

TEST_F(DownloadTest, CompleteDownloadIsTheMeterMemoryUpToItsSize) {
    // 30 blocks are 1920 bytes, so the last used address is 1919 or 0x077F, stored as 0, 7 and
    // 0x7F in bytes 11 to 13. fillMemory() leaves byte 11 at zero, which limits its size argument
    // to 65536.
    fillMemory(64 * 30);
    EXPECT_EQ(download(), DownloadResult::Complete);
    EXPECT_EQ(lastAddress, 64 * 30 - 1);
    EXPECT_EQ(progress.total, 64 * 30);
    // The block after the last one is taken too; it takes received above
    // the size and is answered by DumpStop.
    EXPECT_EQ(image.left(64 * 30), memoryBytes(64 * 30));
    EXPECT_EQ(image.size(), 64 * 31);
    EXPECT_EQ(heard(Cmd::DumpStop), 1);
    const std::vector<bool> info{true, false};
    EXPECT_EQ(progress.preparingCalls, info);
    EXPECT_EQ(progress.finishedCount, 1);
    EXPECT_EQ(view.owned, (QList<bool>{true, false}));
    expectLinkBack();
}

TEST_F(DownloadTest, DumpStartCarriesTheArgumentBytesOfTheLastSizeRead) {
    fillMemory(64 * 10);
    EXPECT_EQ(download(), DownloadResult::Complete);
    settle();
    const auto &heard = meter.heard();
    const auto start = std::find_if(heard.begin(), heard.end(), [](const CommandPacket &p) {
        return p.code() == Cmd::DumpStart;
    });
    // Must stop the test here, because the next line dereferences the iterator.
    ASSERT_NE(start, heard.end());
    // The size is read just before the dump, and the address of its last byte is still in the
    // argument bytes when DumpStart goes out.
    EXPECT_EQ(*start, CommandPacket(Cmd::DumpStart, {'E', 0, 0, MemoryLayout::kEndAddress + 2, 0}));
}

TEST_F(DownloadTest, AGraphOpenedForTheDownloadGetsTimeBeforeTheLinkIsTouched) {
    for (bool graphJustOpened : {false, true}) {
        SCOPED_TRACE(graphJustOpened);
        fillMemory(64 * 4);
        // Without this the second pass would take front() from the first download.
        progress.eventTicks.clear();
        const qint64 start = platform.tickMs();
        EXPECT_EQ(download(graphJustOpened), DownloadResult::Complete);
        // The first keep-alive comes one slice into the settle wait.
        ASSERT_FALSE(progress.eventTicks.empty());
        // The opened graph adds 301 ms ahead of the usual first slice of 100 ms.
        EXPECT_EQ(progress.eventTicks.front() - start, graphJustOpened ? 401 : 100);
        platform.advance(2000);
    }
}

TEST_F(DownloadTest, FullMemoryEndsAtItsLastBlockWithoutWaitingForMore) {
    fillMemory(sim::LoggerMemory::kLoggerSize);
    EXPECT_EQ(download(), DownloadResult::Complete);
    // Compared whole, unlike the shorter downloads: no block follows the end of the memory, so
    // nothing is appended beyond the size.
    EXPECT_EQ(image, meter.memory().image());
    // The last block is answered by DumpStop, not by acknowledgements, and
    // the quiet limit is not waited out.
    const std::vector<std::uint8_t> tail{Cmd::BlockAck, Cmd::DumpStop};
    const std::vector<std::uint8_t> codes = heardCodes();
    ASSERT_GE(codes.size(), tail.size());
    EXPECT_EQ(std::vector<std::uint8_t>(codes.end() - 2, codes.end()), tail);
    EXPECT_LT(platform.tickMs() - progress.receivedTicks.back(), 200);
    expectLinkBack();
}

TEST_F(DownloadTest, SizeIsRaisedToAWholeBlock) {
    // Sizes go up to the next multiple of 64: 300 needs five blocks, 320 bytes, and 321 needs a
    // sixth, 384. 256 is the smallest size taken; the next test has 255 refused. The last address
    // stays unrounded, 299 for a size of 300.
    const struct {
        int size;
        int total;
    } cases[] = {{300, 320}, {320, 320}, {256, 256}, {321, 384}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        fillMemory(c.size);
        EXPECT_EQ(download(), DownloadResult::Complete);
        EXPECT_EQ(lastAddress, c.size - 1);
        EXPECT_EQ(progress.total, c.total);
        EXPECT_EQ(image.left(c.total), memoryBytes(c.total));
        // One block beyond the size is appended before DumpStop.
        EXPECT_EQ(image.size(), c.total + 64);
    }
}

TEST_F(DownloadTest, UnreadableOrTooSmallSizeEndsBeforeTheDump) {
    fillMemory(255);
    EXPECT_EQ(download(), DownloadResult::SizeUnreadable);
    // The size was read correctly and is only too small, so its address is still handed out;
    // without echoes the address becomes -1.
    EXPECT_EQ(lastAddress, 254);
    meter.faults().noEchoFor = {Cmd::ReadByte};
    EXPECT_EQ(download(), DownloadResult::SizeUnreadable);
    EXPECT_EQ(lastAddress, -1);
    EXPECT_EQ(heard(Cmd::DumpStart), 0);
    // Still the initial value: started() was not called in either download.
    EXPECT_EQ(progress.total, -1);
    expectLinkBack();
}

TEST_F(DownloadTest, DumpStartWithoutEchoIsNoEcho) {
    fillMemory(640);
    meter.faults().noEchoFor = {Cmd::DumpStart};
    EXPECT_EQ(download(), DownloadResult::NoEcho);
    // The command is sent three times before the download gives up.
    EXPECT_EQ(heard(Cmd::DumpStart), 3);
    EXPECT_TRUE(image.isEmpty());
    EXPECT_EQ(progress.total, -1);
}

TEST_F(DownloadTest, ShortAndTooManyErrorsAreShort) {
    fillMemory(640);
    meter.faults().silenceAfterBlocks = 4;
    EXPECT_EQ(download(), DownloadResult::Short);
    // Four blocks of 64 bytes came before the silence, and they are kept.
    EXPECT_EQ(image, memoryBytes(256));
    // Takes the silence back, so that the bad blocks alone end the second download. Its empty
    // image also shows that the 256 bytes of the first are gone.
    meter.faults().silenceAfterBlocks = -1;
    meter.faults().badBlocksInRow = 21;
    EXPECT_EQ(download(), DownloadResult::Short);
    EXPECT_TRUE(image.isEmpty());
}

TEST_F(DownloadTest, PortErrorInTheMiddleIsPortLostAndTheLinkComesBack) {
    fillMemory(64 * 40);
    // Called from advanced() while the download is running, so the device disappears right after
    // the tenth block was counted.
    progress.onReceived = [&](int bytes) {
        if (bytes == 640)
            port->unplugDevice(kPortName);
    };
    EXPECT_EQ(download(), DownloadResult::PortLost);
    EXPECT_EQ(image.size(), 640);
    EXPECT_EQ(progress.finishedCount, 1);
    // The adapter is plugged in again: the watchdog reopens the port.
    port->addDevice(kPortName, &meter);
    expectLinkBack();
}

TEST_F(DownloadTest, PortErrorWhilePreparingClosesTheInformationWindow) {
    port->failIo(true);
    EXPECT_EQ(download(), DownloadResult::PortLost);
    const std::vector<bool> info{true, false};
    EXPECT_EQ(progress.preparingCalls, info);
    // The port still fails here and no frames can arrive, so expectLinkBack() would not hold; only
    // the release of the port and the timer are checked.
    EXPECT_FALSE(session->link().PortOwned);
    EXPECT_TRUE(parts(*session).mainTimer().isActive());
}

TEST_F(DownloadTest, CancelStopsTheDumpAndRestoresTheLink) {
    fillMemory(64 * 40);
    progress.stopWhen = [&] { return progress.last() >= 640; };
    EXPECT_EQ(download(), DownloadResult::Cancelled);
    EXPECT_EQ(heard(Cmd::DumpStop), 1);
    EXPECT_FALSE(meter.transferActive());
    progress.stopWhen = nullptr;
    expectLinkBack();
}

TEST_F(DownloadTest, AckRuleKeepsTheDownloadNearTheWireTime) {
    fillMemory(64 * 100);
    EXPECT_EQ(download(), DownloadResult::Complete);
    // The 101st entry is the block beyond the size. The span below runs from the first block to
    // the hundredth, which is 99 intervals; at about 76 ms each on the wire, the limit of 80
    // leaves some 4 ms a block for delays.
    ASSERT_EQ(progress.receivedTicks.size(), 101u);
    // 100 blocks with their acks take 7.6 s on the wire.
    const qint64 took = progress.receivedTicks[99] - progress.receivedTicks[0];
    EXPECT_LT(took, 99 * 80);
}

TEST_F(DownloadTest, WindowsStayAliveThroughThePreparation) {
    fillMemory(64 * 10);
    EXPECT_EQ(download(), DownloadResult::Complete);
    // The drain with a streaming meter takes six seconds and the size read
    // waits for three echoes; a packet on the wire (8 ms) may add to a slice.
    ASSERT_FALSE(progress.eventTicks.empty());
    // Each cancelRequested() leaves one tick. A slice of 100 ms and a packet of 8 ms make 108,
    // which stays within the 120 allowed.
    for (std::size_t i = 1; i < progress.eventTicks.size(); ++i)
        EXPECT_LE(progress.eventTicks[i] - progress.eventTicks[i - 1], 120) << i;
}

// ---- the header repair ----------------------------------------------------

TEST_F(DownloadTest, RepairDropsTheDamagedSetAndEverythingAfterIt) {
    sim::LoggerMemory m;
    const QDateTime start(QDate(2026, 3, 1), QTime(9, 0, 0));
    m.appendDataSet({start, 0x08, 0, 2, std::vector<int>(10, 600)});
    m.appendDataSet({start.addSecs(3600), 0x08, 0, 2, std::vector<int>(20, 650)});
    // The address where the third set begins; the byte before it is the last one of the second
    // set.
    const int third = m.appendDataSet({start.addSecs(7200), 0x08, 0, 2, std::vector<int>(5, 700)});
    ASSERT_GT(third, 0);
    meter.memory() = m;

    PortGuard guard(link(), PortUse::Download);
    quiesce(guard);
    QList<int> failed;
    // Two sets are to remain, ending just before the third. Bytes 9 and 10 take the count and
    // bytes 11 to 13 the end address, high byte first in both.
    EXPECT_EQ(memory().RepairHeader({2, third - 1}, [&](int address) { failed << address; }),
              MemoryDownload::RepairResult::Done);
    EXPECT_TRUE(failed.isEmpty());
    const sim::LoggerMemory &after = meter.memory();
    EXPECT_EQ(after.read(9), 0);
    EXPECT_EQ(after.read(10), 2);
    EXPECT_EQ(after.read(11), (third - 1) >> 16);
    EXPECT_EQ(after.read(12), ((third - 1) >> 8) & 0xFF);
    EXPECT_EQ(after.read(13), (third - 1) & 0xFF);
    EXPECT_EQ(after.dataSetCount(), 2);
    EXPECT_EQ(after.endAddress(), third - 1);
}

// Writes the meter does not echo are each reported and the rest still tried;
// a port error ends the repair at once, reporting no write.
TEST_F(DownloadTest, RepairWritesThatFailAreReportedAndALostPortEndsIt) {
    struct Case {
        bool portFails;
        QList<int> failed;
        MemoryDownload::RepairResult result;
    };
    const Case cases[] = {
        {false, {9, 10, 11, 12, 13}, MemoryDownload::RepairResult::Done},
        {true, {}, MemoryDownload::RepairResult::PortLost},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.portFails);
        PortGuard guard(link(), PortUse::Download);
        quiesce(guard);
        meter.faults().noEchoFor = {Cmd::WriteByte};
        // Set only after quiesce(), so that the error meets the repair itself and not the draining
        // of the link.
        port->failIo(c.portFails);
        QList<int> failed;
        EXPECT_EQ(memory().RepairHeader({1, 2000}, [&](int address) { failed << address; }),
                  c.result);
        EXPECT_EQ(failed, c.failed);
        // The guard ends with this pass of the loop and needs a working port to hand back to the
        // link.
        port->failIo(false);
    }
    // The meter ignored every write.
    EXPECT_EQ(meter.memory().dataSetCount(), 0);
}

// ---- one owner of the port ------------------------------------------------

TEST_F(DownloadTest, KeysAndPortChangesAreRefusedWhileTheTransferOwnsThePort) {
    const int openings = port->openCount();
    {
        PortGuard guard(link(), PortUse::Download);
        // Ownership begins with the guard's construction; engage() is not needed for the refusals
        // below.
        EXPECT_TRUE(session->link().PortOwned);
        // Drops what the link wrote earlier, or the check for an empty record would fail.
        port->clearWritten();
        session->pressKey(Cmd::KeyAC);
        session->pressKey(Cmd::KeyUp);
        EXPECT_FALSE(parts(*session).sender().SendLinkCommand(CommandPacket(Cmd::EraseMemory)));
        session->changePort(0);
        EXPECT_TRUE(port->written().isEmpty());
        EXPECT_EQ(port->openCount(), openings);
    }
    EXPECT_EQ(view.owned, (QList<bool>{true, false}));
    platform.advance(1000);
    session->pressKey(Cmd::KeyAC);
    EXPECT_GE(heard(Cmd::KeyAC), 1);
}

TEST_F(DownloadTest, PortGuardStopsTheLinkUntilItEnds) {
    const qint64 before = platform.tickMs();
    {
        PortGuard guard(link(), PortUse::Recall);
        guard.engage();
        // A second engage() is allowed and leaves the guard engaged.
        guard.engage();
        EXPECT_TRUE(guard.engaged());
        EXPECT_FALSE(bool(port->rxHandler()));
        EXPECT_FALSE(parts(*session).mainTimer().isActive());
    }
    EXPECT_GT(platform.tickMs() - before, 500);
    EXPECT_TRUE(bool(port->rxHandler()));
    EXPECT_TRUE(parts(*session).mainTimer().isActive());
}

} // namespace
