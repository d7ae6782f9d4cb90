#include "BlockTransfer.h"
#include "MemoryLayout.h"

#include <algorithm>

namespace lx742 {

bool BlockTransfer::blockIsGood(const QByteArray &block) {
    if (block.size() != kBlockBytes)
        return false;
    unsigned sum = 0;
    for (int i = 0; i < kBlockData; ++i)
        sum += std::uint8_t(block[i]);
    return std::uint8_t(sum) == std::uint8_t(block[kBlockData]);
}

void BlockTransfer::send(std::uint8_t code) {
    sender_.sendRaw(sender_.loggerPacket(code));
}

void BlockTransfer::checkCancel(Progress &progress) {
    if (progress.cancelRequested())
        throw Cancel{};
}

void BlockTransfer::acknowledge(Progress &progress) {
    // The meter may miss an acknowledgement; a repeat is sent only when no
    // byte of the next block has come within the wait, so a meter that
    // answers at once is never held up.
    for (int attempt = 0; attempt < kAckRepeats; ++attempt) {
        send(Cmd::BlockAck);
        if (link_.port.waitForBytes(1, kAckWaitMs))
            return;
        checkCancel(progress);
    }
}

TransferResult BlockTransfer::run(QByteArray &image, int stopAbove, int wanted,
                                  Progress &progress) {
    Platform &clock = link_.platform;
    SerialPort &port = link_.port;
    int received = 0;
    int errors = 0;
    try {
        // Elapsed ticks, so that neither midnight nor a clock change matters.
        qint64 lastActivity = clock.tickMs();
        while (clock.tickMs() - lastActivity < kQuietLimitMs) {
            if (received > stopAbove || errors > kMaxErrors) {
                send(Cmd::DumpStop);
                break;
            }
            const int waiting = port.bytesWaiting();
            const qint64 idle = clock.tickMs() - lastActivity;
            if (waiting >= kBlockBytes) {
                const QByteArray block = port.read(kBlockBytes);
                if (blockIsGood(block)) {
                    image.append(block.constData(), kBlockData);
                    received += kBlockData;
                    if (received >= MemoryLayout::kMemorySize) {
                        // The memory ends here and no block can follow: stop
                        // the dump now rather than wait out the quiet limit.
                        progress.advanced(received);
                        send(Cmd::DumpStop);
                        break;
                    }
                    acknowledge(progress);
                    progress.advanced(received);
                    checkCancel(progress);
                } else {
                    ++errors;
                    checkCancel(progress);
                    send(Cmd::BlockNak);
                }
                lastActivity = clock.tickMs();
            } else if (waiting > 0 && idle > kPartialLimitMs) {
                // A block that stopped half-way: drop its bytes and ask again.
                port.read(waiting);
                ++errors;
                checkCancel(progress);
                send(Cmd::BlockNak);
                lastActivity = clock.tickMs();
            } else {
                // Wait for a whole block, but wake up for the next limit and
                // often enough to keep the window alive.
                const qint64 limit = waiting > 0 ? kPartialLimitMs + 1 : kQuietLimitMs;
                const int slice = int(std::clamp<qint64>(limit - idle, 1, kEventSliceMs));
                port.waitForBytes(kBlockBytes, slice);
                checkCancel(progress);
            }
        }
    } catch (const PortError &) {
        return TransferResult::PortLost;
    } catch (const Cancel &) {
        try {
            send(Cmd::DumpStop);
        } catch (const PortError &) {
            // The line is gone; the meter stops by itself.
        }
        return TransferResult::Cancelled;
    }
    if (received >= wanted)
        return TransferResult::Complete;
    return errors > kMaxErrors ? TransferResult::TooManyErrors : TransferResult::Short;
}

} // namespace lx742
