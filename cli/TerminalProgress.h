#pragma once

#include "CliEnvironment.h"
#include "link/Progress.h"

namespace lx742::cli {

// "bytes of total bytes (percent%), m:ss left", padded to one width; the
// time left is shown once the first bytes have come.
constexpr int kProgressWidth = 50;
QString progressText(int bytes, int total, qint64 elapsedMs);

// Bytes received of the total, the percentage and the time left on stderr,
// for a person at a terminal only. Ctrl+C stops the transfer.
//
// A block comes every 76 ms; the program has no window to keep alive, so
// pending events are run and the line rewritten only a few times a second,
// which keeps a long download's CPU time low.
class TerminalProgress : public Progress {
public:
    explicit TerminalProgress(Environment &env) : env_(env) {}
    // "preparing the meter...": the seconds of search, settling and draining
    // before the first block would otherwise look like a hang.
    void preparing(bool shown) override;
    void started(int totalBytes) override;
    void advanced(int bytes) override;
    bool cancelRequested() override;
    void finished() override;

private:
    static constexpr qint64 kEventsEveryMs = 50;
    static constexpr qint64 kShowEveryMs = 250;
    void show(int bytes);
    Environment &env_;
    int total_ = 0;
    qint64 startMs_ = 0;
    qint64 shownMs_ = 0;
    int shownBytes_ = -1;
    qint64 eventsMs_ = -kEventsEveryMs;
};

} // namespace lx742::cli
