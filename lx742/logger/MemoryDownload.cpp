#include "MemoryDownload.h"

#include "MemoryLayout.h"

namespace lx742 {

namespace {
// A graph window opened for the download gets this long before the link is touched.
constexpr int kNewGraphSettleMs = 300;
constexpr int kAfterLinkPacketMs = 1000;
constexpr int kMinimumSize = 256;
// Before the recall's header read.
constexpr int kBeforeRecallMs = 100;

CommandPacket bytePacket(std::uint8_t code, int address, std::uint8_t value) {
    return CommandPacket(code, {'E', std::uint8_t(address >> 16), std::uint8_t(address >> 8),
                                std::uint8_t(address), value});
}

// The "Information" window stays up only while the link is being prepared,
// also when a port error ends the preparation.
class Preparing {
public:
    explicit Preparing(Progress &progress) : progress_(progress) {
        progress_.preparing(true);
    }
    ~Preparing() { close(); }
    void close() {
        if (shown_) {
            shown_ = false;
            progress_.preparing(false);
        }
    }
    Preparing(const Preparing &) = delete;
    Preparing &operator=(const Preparing &) = delete;

private:
    Progress &progress_;
    bool shown_ = true;
};
} // namespace

DownloadResult MemoryDownload::DownloadMemory(PortGuard &guard, QByteArray &MemoryImage,
                                              int &LastAddress, Progress &progress,
                                              bool graphJustOpened) {
    LinkState &s = link_.state;
    Platform &clock = link_.platform;
    MemoryImage.clear();
    try {
        if (graphJustOpened)
            clock.BusyWait(kNewGraphSettleMs);
        struct KeepAlive {
            std::function<void()> &hook;
            ~KeepAlive() { hook = nullptr; }
        } keepAlive{keepAlive_};
        // The preparation takes up to seven seconds: the windows repaint meanwhile.
        keepAlive_ = [&progress] { progress.cancelRequested(); };
        Preparing info(progress);
        guard.engage();
        guard.settle(keepAlive_);
        // Whatever the link packet holds now (normally FrameAck or
        // ResumeStream); the drain below copes with any answer to it.
        sender_.sendRaw(s.LinkPacket);
        const qint64 t0 = clock.tickMs();
        guard.wait(kAfterLinkPacketMs, keepAlive_);
        guard.drain(t0, keepAlive_);

        int size = ReadMemorySize();
        LastAddress = size - 1;
        if (size < kMinimumSize)
            return DownloadResult::SizeUnreadable;
        const int block = BlockTransfer::kBlockData;
        size = (size + block - 1) / block * block;

        if (!sender_.SendLoggerCommand(sender_.loggerPacket(Cmd::DumpStart), keepAlive_))
            return DownloadResult::NoEcho;

        // Up to here the user sees the "Information" window; now the progress.
        info.close();
        progress.started(size);
        const TransferResult r =
            BlockTransfer(link_, sender_).run(MemoryImage, size, size, progress);
        progress.finished();
        switch (r) {
        case TransferResult::Complete:
            return DownloadResult::Complete;
        case TransferResult::PortLost:
            return DownloadResult::PortLost;
        case TransferResult::Cancelled:
            return DownloadResult::Cancelled;
        case TransferResult::Short:
        case TransferResult::TooManyErrors:
            break;
        }
        return DownloadResult::Short;
    } catch (const PortError &) {
        return DownloadResult::PortLost;
    }
}

int MemoryDownload::ReadMemorySize() {
    std::uint8_t bytes[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (!sender_.SendLoggerCommand(
                bytePacket(Cmd::ReadByte, MemoryLayout::kEndAddress + i, 0), keepAlive_) || link_.port.bytesWaiting() != 1)
            return 0;
        bytes[i] = std::uint8_t(link_.port.read(1).at(0));
    }
    // Byte 11 is always 0: the memory ends at 64,255.
    return bytes[1] * 256 + bytes[2] + 1;
}

MemoryDownload::RepairResult
MemoryDownload::RepairHeader(const BadSet &bad,
                             const std::function<void(int address)> &writeFailed) {
    const std::uint8_t values[5] = {std::uint8_t(bad.BadSetIndex / 256),
                                    std::uint8_t(bad.BadSetIndex % 256),
                                    std::uint8_t(bad.BadSetEnd >> 16),
                                    std::uint8_t(bad.BadSetEnd >> 8), std::uint8_t(bad.BadSetEnd)};
    for (int i = 0; i < 5; ++i) {
        const int address = MemoryLayout::kSetCount + i;
        bool echoed = false;
        try {
            echoed = sender_.SendLoggerCommand(bytePacket(Cmd::WriteByte, address, values[i]));
        } catch (const PortError &) {
            return RepairResult::PortLost;
        }
        if (!echoed && writeFailed)
            writeFailed(address);
    }
    return RepairResult::Done;
}

TransferResult MemoryDownload::RecallHeader(PortGuard &guard, QByteArray &image,
                                            Progress &progress) {
    image.clear();
    try {
        link_.platform.BusyWait(kBeforeRecallMs);
        guard.engage();
        {
            const BusyCursor cursor(*link_.observer);
            // Seconds pass here: the windows repaint meanwhile, as in the
            // download's preparation. The waits stay as they are.
            const PortGuard::KeepAlive keepAlive = [&progress] { progress.cancelRequested(); };
            guard.settle(keepAlive);
            guard.drain(link_.platform.tickMs(), keepAlive);
        }
        // A missing echo is not told apart: no blocks follow, and the
        // transfer ends by its quiet limit.
        sender_.SendLoggerCommand(sender_.loggerPacket(Cmd::DumpStart));
        progress.started(MemoryLayout::kRecallBytes);
        const TransferResult r =
            BlockTransfer(link_, sender_)
                .run(image, MemoryLayout::kRecallBytes - 1, MemoryLayout::kRecallBytes, progress);
        progress.finished();
        if (r == TransferResult::PortLost)
            return r;
        sender_.sendRaw(sender_.loggerPacket(Cmd::RecallEnd));
        return r;
    } catch (const PortError &) {
        return TransferResult::PortLost;
    }
}

} // namespace lx742
