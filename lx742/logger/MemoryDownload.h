#pragma once

#include "BlockTransfer.h"
#include "MemoryImageParser.h"
#include "link/PortGuard.h"

#include <QByteArray>
#include <functional>

namespace lx742 {

// The outcome of one download attempt. The first values are the result codes
// the messages are chosen by; the last two end the command without a message.
enum class DownloadResult {
    Complete = 0,       // memory read and parsed
    DataError = 1,      // a data set failed its checks (BadSet tells which)
    TooManySets = 2,    // more than 4000 data sets
    Short = 3,          // fewer bytes than announced
    SizeUnreadable = 4, // memory size unreadable or below 256
    NoEcho = 5,         // DumpStart not echoed
    NoSets = 6,         // no data set
    PortLost,           // the port failed during the exchange
    Cancelled,          // the user stopped the transfer
};

// The logger memory's exchanges on the main port: the download of the whole
// memory, the header repair, and the read of the header for the recall. The
// caller holds a PortGuard (PortUse::Download or Recall) for the length of
// the command.
class MemoryDownload {
public:
    MemoryDownload(LinkContext &link, PacketSender &sender) : link_(link), sender_(sender) {}

    // Pauses the link through guard, drains it, reads the memory size and
    // downloads that many bytes (raised to a multiple of 64) into image.
    // LastAddress becomes the size read minus 1. Returns Complete, Short,
    // SizeUnreadable, NoEcho, PortLost or Cancelled. graphJustOpened: the
    // graph window was opened for this download a moment ago, and is given
    // time before the link is touched.
    DownloadResult DownloadMemory(PortGuard &guard, QByteArray &MemoryImage, int &LastAddress,
                                  Progress &progress, bool graphJustOpened = false);
    // The number of bytes from address 0 to EndAddress; 0 when unreadable.
    int ReadMemorySize();
    // Rewrites the header's set count and end address so that the damaged set
    // and everything after it are dropped: five byte writes in order;
    // writeFailed(address) is called after each one the meter did not echo.
    // A port error ends the repair at once (PortLost): no write can reach a
    // meter behind a lost port, so none is reported as failed.
    enum class RepairResult { Done, PortLost };
    RepairResult RepairHeader(const BadSet &bad,
                              const std::function<void(int address)> &writeFailed);
    // Quiesces the link through guard and reads the first 1024 bytes of the
    // memory (the header with the stored readings table) into image; ends
    // with RecallEnd.
    TransferResult RecallHeader(PortGuard &guard, QByteArray &image, Progress &progress);

private:
    LinkContext &link_;
    PacketSender &sender_;
    // Runs during the logger echo waits of a download, for its windows.
    std::function<void()> keepAlive_;
};

} // namespace lx742
