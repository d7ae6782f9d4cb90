#pragma once

#include "link/LinkContext.h"
#include "link/PacketSender.h"
#include "link/Progress.h"

#include <QByteArray>

namespace lx742 {

// How a block transfer ended.
enum class TransferResult {
    Complete,      // every byte asked for arrived
    Short,         // the meter went quiet (3 s) before that
    TooManyErrors, // more than 20 bad blocks; DumpStop sent
    PortLost,      // the port failed; the transfer was abandoned
    Cancelled,     // the user stopped it; DumpStop sent
};

// The meter's block dump after DumpStart: 65-byte blocks (64 data bytes and a
// modulo-256 checksum), each acknowledged with BlockAck or refused with
// BlockNak, until enough bytes arrived, 20 errors passed, or the meter fell
// silent. The download and the recall share it. The caller has paused the
// link and sent DumpStart.
class BlockTransfer {
public:
    static constexpr int kQuietLimitMs = 3000;   // without any block
    static constexpr int kPartialLimitMs = 1500; // bytes waiting, but fewer than a block
    static constexpr int kMaxErrors = 20;
    static constexpr int kAckRepeats = 10;
    static constexpr int kAckWaitMs = 100; // for the first byte of the next block
    static constexpr int kBlockData = 64;
    static constexpr int kBlockBytes = kBlockData + 1;
    // The longest wait between two calls of Progress::cancelRequested.
    static constexpr int kEventSliceMs = 100;

    BlockTransfer(LinkContext &link, PacketSender &sender) : link_(link), sender_(sender) {}

    // Appends good blocks to image until more than stopAbove bytes arrived
    // (then DumpStop), or another limit ends it. Complete when at least
    // wanted bytes arrived (whatever ended it). A port error abandons the
    // transfer (PortLost); cancelRequested() saying yes sends DumpStop
    // (Cancelled).
    TransferResult run(QByteArray &image, int stopAbove, int wanted, Progress &progress);

    // Sum of the 64 data bytes modulo 256 equals the 65th byte.
    static bool blockIsGood(const QByteArray &block);

private:
    struct Cancel {}; // the user stopped the transfer
    // Asks the front end (its events run); throws Cancel when the user asked to stop.
    void checkCancel(Progress &progress);
    // Acknowledges a good block, repeating the acknowledgement while the
    // next block does not begin.
    void acknowledge(Progress &progress);
    // Writes the logger packet with this command byte, with no echo check.
    void send(std::uint8_t code);

    LinkContext &link_;
    PacketSender &sender_;
};

} // namespace lx742
