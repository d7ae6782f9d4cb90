#include "TerminalProgress.h"

#include <algorithm>

namespace lx742::cli {

void TerminalProgress::preparing(bool shown) {
    if (!env_.errIsTerminal)
        return;
    *env_.err << '\r'
              << (shown ? QString("preparing the meter...") : QString())
                     .leftJustified(kProgressWidth)
                     .toStdString();
    // Taken away again, the line is left empty for what comes next.
    if (!shown)
        *env_.err << '\r';
    *env_.err << std::flush;
}

void TerminalProgress::started(int totalBytes) {
    total_ = totalBytes;
    startMs_ = env_.platform->tickMs();
    show(0);
}

void TerminalProgress::advanced(int bytes) {
    // The meter may send a block past the size it announced; the count stops
    // at the total, as a progress bar does.
    bytes = std::min(bytes, total_);
    if (bytes == shownBytes_)
        return;
    // The first and the last count are always shown, those between at a pace
    // a person can read.
    if (bytes == total_ || env_.platform->tickMs() - shownMs_ >= kShowEveryMs)
        show(bytes);
}

bool TerminalProgress::cancelRequested() {
    const qint64 now = env_.platform->tickMs();
    if (now - eventsMs_ >= kEventsEveryMs) {
        eventsMs_ = now;
        env_.platform->processEvents();
    }
    return env_.interrupted();
}

void TerminalProgress::finished() {
    if (env_.errIsTerminal && total_ > 0)
        *env_.err << '\n' << std::flush;
}

void TerminalProgress::show(int bytes) {
    if (!env_.errIsTerminal || total_ <= 0)
        return;
    shownMs_ = env_.platform->tickMs();
    shownBytes_ = bytes;
    *env_.err << '\r'
              << progressText(bytes, total_, env_.platform->tickMs() - startMs_).toStdString()
              << std::flush;
}

QString progressText(int bytes, int total, qint64 elapsedMs) {
    QString text = QString("%1 of %2 bytes (%3%)").arg(bytes).arg(total).arg(bytes * 100LL / total);
    // The blocks come at an even pace, so the pace so far tells the rest.
    if (bytes > 0 && bytes < total) {
        const qint64 leftS = (elapsedMs * (total - bytes) / bytes + 999) / 1000;
        text += QString(", %1:%2 left").arg(leftS / 60).arg(leftS % 60, 2, 10, QChar('0'));
    }
    // Blanks over what a longer line before left on the terminal.
    return text.leftJustified(kProgressWidth);
}

} // namespace lx742::cli
