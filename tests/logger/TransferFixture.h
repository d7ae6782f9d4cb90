#pragma once

#include "logger/BlockTransfer.h"
#include "logger/MemoryDownload.h"
#include "session/MeterSessionParts.h"
#include "support/SessionOnMeter.h"

#include <functional>
#include <vector>

namespace lx742::test {

// Remembers what a transfer reported and when the window got its events.
struct RecordingProgress : Progress {
    explicit RecordingProgress(Platform &clock) : clock(clock) {}
    Platform &clock;
    std::vector<bool> preparingCalls;
    int total = -1;
    std::vector<int> receivedCounts;
    std::vector<qint64> receivedTicks;
    std::vector<qint64> eventTicks;
    int finishedCount = 0;
    // Asked at every cancelRequested(): true stops the transfer.
    std::function<bool()> stopWhen;
    // Runs when a good block was counted.
    std::function<void(int bytes)> onReceived;

    void preparing(bool shown) override { preparingCalls.push_back(shown); }
    void started(int totalBytes) override { total = totalBytes; }
    void advanced(int bytes) override {
        receivedCounts.push_back(bytes);
        receivedTicks.push_back(clock.tickMs());
        if (onReceived)
            onReceived(bytes);
    }
    bool cancelRequested() override {
        eventTicks.push_back(clock.tickMs());
        return stopWhen && stopWhen();
    }
    void finished() override { ++finishedCount; }
    int last() const { return receivedCounts.empty() ? 0 : receivedCounts.back(); }
};

// The logger's transfers over a connected session with the simulated meter.
class TransferFixture : public SessionOnMeter {
protected:
    LinkContext &link() { return parts(*session).context(); }
    MemoryDownload memory() { return MemoryDownload(link(), parts(*session).sender()); }
    BlockTransfer transfer() { return BlockTransfer(link(), parts(*session).sender()); }

    // A memory whose used part ends at size - 1; byte a of the data is a
    // pattern that differs from block to block.
    void fillMemory(int size) {
        QByteArray image(sim::LoggerMemory::kLoggerSize, 0);
        for (int a = 0; a < image.size(); ++a)
            image[a] = char((a * 7 + a / 256) & 0xFF);
        const int end = size - 1;
        image[11] = 0;
        image[12] = char(end >> 8);
        image[13] = char(end & 0xFF);
        meter.memory().loadImage(image);
    }

    // Packets with this command code the meter heard.
    int heard(std::uint8_t code) {
        settle();
        int n = 0;
        for (const CommandPacket &p : meter.heard())
            n += p.code() == code;
        return n;
    }
    // The command codes the meter heard, from the index given on.
    std::vector<std::uint8_t> heardCodes(std::size_t from = 0) {
        settle();
        std::vector<std::uint8_t> codes;
        for (std::size_t i = from; i < meter.heard().size(); ++i)
            codes.push_back(meter.heard()[i].code());
        return codes;
    }

    // The link is paused and DumpStart has been echoed: the meter is sending blocks.
    void startDump(PortGuard &guard) {
        quiesce(guard);
        ASSERT_TRUE(parts(*session).sender().SendLoggerCommand(
            parts(*session).sender().loggerPacket(Cmd::DumpStart)));
    }
    // The link paused and drained, as the recall does it.
    void quiesce(PortGuard &guard) {
        guard.engage();
        guard.settle();
        guard.drain(platform.tickMs());
    }

    RecordingProgress progress{platform};
};

} // namespace lx742::test
