#include "MemoryDownload.h"

#include "MemoryLayout.h"
#include "link/QuiesceLink.h"

#include <algorithm>

namespace lx742 {

namespace {
constexpr int kBeforeLinkPacketMs = 300;
constexpr int kAfterLinkPacketMs = 1000;
constexpr int kDrainStepMs = 500;
constexpr int kDrainLimitMs = 6000;
constexpr int kMinimumSize = 256;

// BusyWait that lets the windows repaint at least every 100 ms: the
// preparation takes up to seven seconds.
void waitResponsive(Platform &clock, int ms, TransferProgress &progress) {
    constexpr qint64 kSliceMs = 100;
    const qint64 start = clock.tickMs();
    for (qint64 elapsed = 0; elapsed <= ms; elapsed = clock.tickMs() - start) {
        clock.sleepMs(int(std::min(ms - elapsed + 1, kSliceMs)));
        progress.processEvents();
    }
}

CommandPacket bytePacket(std::uint8_t code, int address, std::uint8_t value) {
    return CommandPacket(code, {'E', std::uint8_t(address >> 16), std::uint8_t(address >> 8),
                                std::uint8_t(address), value});
}

// The "Information" window stays up only while the link is being prepared,
// also when a port error ends the preparation.
class Preparing {
public:
    explicit Preparing(TransferProgress &progress) : progress_(progress) {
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
    TransferProgress &progress_;
    bool shown_ = true;
};
} // namespace

DownloadResult MemoryDownload::DownloadMemory(LinkPause &pause, QByteArray &MemoryImage,
                                              int &LastAddress, TransferProgress &progress) {
    LinkState &s = link_.state;
    Platform &clock = link_.platform;
    SerialPort &port = link_.port;
    MemoryImage.clear();
    try {
        struct KeepAlive {
            std::function<void()> &hook;
            ~KeepAlive() { hook = nullptr; }
        } keepAlive{keepAlive_};
        keepAlive_ = [&progress] { progress.processEvents(); };
        Preparing info(progress);
        pause.engage();
        port.clearInput();
        waitResponsive(clock, kBeforeLinkPacketMs, progress);
        // Whatever the link packet holds now (normally FrameAck or
        // ResumeStream); the drain below copes with any answer to it.
        sender_.sendRaw(s.LinkPacket);
        const qint64 t0 = clock.tickMs();
        waitResponsive(clock, kAfterLinkPacketMs, progress);
        info.close();

        for (;;) {
            const int waiting = port.bytesWaiting();
            if (waiting == 0)
                break;
            port.read(waiting);
            port.clearInput();
            waitResponsive(clock, kDrainStepMs, progress);
            if (clock.tickMs() - t0 > kDrainLimitMs)
                break;
        }

        int size = ReadMemorySize();
        LastAddress = size - 1;
        if (size < kMinimumSize)
            return DownloadResult::SizeUnreadable;
        const int block = BlockTransfer::kBlockData;
        size = (size + block - 1) / block * block;

        s.LoggerPacket.setCode(Cmd::DumpStart);
        if (!sender_.SendLoggerCommand(keepAlive_))
            return DownloadResult::NoEcho;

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
    LinkState &s = link_.state;
    std::uint8_t bytes[3] = {};
    for (int i = 0; i < 3; ++i) {
        s.LoggerPacket = bytePacket(Cmd::ReadByte, MemoryLayout::kEndAddress + i, 0);
        if (!sender_.SendLoggerCommand(keepAlive_) || link_.port.bytesWaiting() != 1)
            return 0;
        bytes[i] = std::uint8_t(link_.port.read(1).at(0));
    }
    // Byte 11 is always 0: the memory ends at 64,255.
    return bytes[1] * 256 + bytes[2] + 1;
}

void MemoryDownload::RepairHeader(const BadSet &bad,
                                  const std::function<void(int address)> &writeFailed) {
    const std::uint8_t values[5] = {std::uint8_t(bad.BadSetIndex / 256),
                                    std::uint8_t(bad.BadSetIndex % 256),
                                    std::uint8_t(bad.BadSetEnd >> 16),
                                    std::uint8_t(bad.BadSetEnd >> 8), std::uint8_t(bad.BadSetEnd)};
    for (int i = 0; i < 5; ++i) {
        const int address = MemoryLayout::kSetCount + i;
        link_.state.LoggerPacket = bytePacket(Cmd::WriteByte, address, values[i]);
        bool echoed = false;
        try {
            echoed = sender_.SendLoggerCommand();
        } catch (const PortError &) {
            // Counts as a failed write; the next one is still tried.
        }
        if (!echoed && writeFailed)
            writeFailed(address);
    }
}

TransferResult MemoryDownload::RecallHeader(LinkPause &pause, QByteArray &image,
                                            TransferProgress &progress) {
    LinkState &s = link_.state;
    image.clear();
    try {
        pause.engage();
        // The connection manager keeps no state of its own: one made here
        // quiesces the same link as the program's.
        QuiesceLink(link_);
        // A missing echo is not told apart: no blocks follow, and the
        // transfer ends by its quiet limit.
        s.LoggerPacket.setCode(Cmd::DumpStart);
        sender_.SendLoggerCommand();
        const TransferResult r =
            BlockTransfer(link_, sender_)
                .run(image, MemoryLayout::kRecallBytes - 1, MemoryLayout::kRecallBytes, progress);
        if (r == TransferResult::PortLost)
            return r;
        s.LoggerPacket.setCode(Cmd::RecallEnd);
        sender_.sendRaw(s.LoggerPacket);
        return r;
    } catch (const PortError &) {
        return TransferResult::PortLost;
    }
}

} // namespace lx742
