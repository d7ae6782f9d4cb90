/*
 * Runs the logger's two long conversations with the meter, each under a port guard, and reports a
 * port failure through the returned result instead of letting PortError out. A download repeats
 * transfer, parse and question until the listener stops asking for a retry; a recall makes a
 * single pass and then decodes the bytes it got.
 */
#include "LoggerExchanges.h"

#include "link/PortGuard.h"

namespace lx742 {

DownloadResult LoggerExchanges::download(DataLogger &logger, DownloadListener &listener,
                                         bool graphJustOpened) {
    // Stands when the guard throws before any attempt has ended; after that, a port error returns
    // the last attempt's result.
    DownloadResult result = DownloadResult::PortLost;
    try {
        // Held through the questions and the repair.
        PortGuard guard(link_, PortUse::Download);
        MemoryDownload memory(link_, sender_);
        for (;;) {
            // Made afresh for each attempt, so a retry never appends to the bytes of a failed one.
            DownloadAttempt attempt;
            QByteArray image;
            int lastAddress = 0;
            attempt.result = memory.DownloadMemory(guard, image, lastAddress, listener.progress(),
                                                   graphJustOpened);
            graphJustOpened = false;
            // Other failures go through the logger too, which hands their result back; after these
            // two, finished stays an invalid date.
            if (attempt.result != DownloadResult::PortLost &&
                attempt.result != DownloadResult::Cancelled) {
                attempt.finished = link_.platform.now();
                attempt.result = logger.acceptDownload(attempt.result, image, lastAddress,
                                                       attempt.finished, &attempt.folderFailed);
            }
            result = attempt.result;
            const DownloadNext next = listener.attemptEnded(attempt);
            if (next == DownloadNext::Retry)
                continue;
            if (next == DownloadNext::Repair && result == DownloadResult::DataError)
                listener.repaired(memory.RepairHeader(logger.badSet(), [&listener](int address) {
                    listener.repairWriteFailed(address);
                }));
            return result;
        }
    } catch (const PortError &) {
        // The unplugged adapter shows itself through the watchdog.
    }
    return result;
}

LoggerExchanges::Recalled LoggerExchanges::recall(Progress &progress) {
    const BusyCursor hourglass(*link_.observer);
    Recalled recalled;
    QByteArray image;
    try {
        PortGuard guard(link_, PortUse::Recall);
        recalled.transfer = MemoryDownload(link_, sender_).RecallHeader(guard, image, progress);
    } catch (const PortError &) {
        // As a meter that stopped sending: no readings.
    }
    // The guard is already released here, and bytes that came before a port error still count.
    recalled.bytes = image.size();
    recalled.readings = storedReadings(image);
    return recalled;
}

} // namespace lx742
