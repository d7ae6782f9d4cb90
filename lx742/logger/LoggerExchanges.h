#pragma once

#include "DataLogger.h"
#include "MemoryDownload.h"
#include "StoredReadings.h"

#include <QDateTime>
#include <vector>

namespace lx742 {

// One attempt of a download, as the front end hears of it.
struct DownloadAttempt {
    DownloadResult result = DownloadResult::PortLost;
    // The temporary folder could not be made; the data sets were parsed all the same.
    bool folderFailed = false;
    // When the transfer ended: the moment a good download is kept under.
    QDateTime finished;
};

// What a download does after an attempt.
enum class DownloadNext {
    Stop,
    Retry,
    // Drops the damaged set and what follows from the meter's memory
    // (DataError only; another result stops), then stops.
    Repair,
};

// What the download tells its front end and asks it.
class DownloadListener {
public:
    virtual ~DownloadListener() = default;
    // Shows an attempt: asked once as each attempt begins.
    virtual Progress &progress() = 0;
    // An attempt ended; the logger holds its data sets when it was Complete.
    // The port is still held: the questions asked here start no other
    // conversation on the line.
    virtual DownloadNext attemptEnded(const DownloadAttempt &attempt) = 0;
    // The repair's write to address was not echoed.
    virtual void repairWriteFailed(int address) { (void)address; }
    // The repair ended; the download ends after it.
    virtual void repaired(MemoryDownload::RepairResult result) { (void)result; }
};

// The data logger's commands on the main port, each holding the port guard
// for its whole length.
class LoggerExchanges {
public:
    LoggerExchanges(LinkContext &link, PacketSender &sender) : link_(link), sender_(sender) {}

    // Downloads the memory into logger, attempt after attempt as the listener
    // says, with the header repair when it asks for it. The link comes back
    // once, at the end. Returns the last attempt's result. graphJustOpened:
    // a window was opened for the download a moment ago, and is given time
    // before the link is touched.
    DownloadResult download(DataLogger &logger, DownloadListener &listener,
                            bool graphJustOpened = false);

    struct Recalled {
        TransferResult transfer = TransferResult::PortLost;
        // Bytes of the header read; fewer than MemoryLayout::kRecallBytes hold no readings.
        int bytes = 0;
        std::vector<StoredReading> readings;
    };
    // The stored readings from the memory header, under the busy cursor.
    Recalled recall(Progress &progress);

private:
    LinkContext &link_;
    PacketSender &sender_;
};

} // namespace lx742
