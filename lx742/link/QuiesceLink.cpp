/*
 * Quiets the link for a caller's own exchange: running handlers finish first, then the timer and
 * receiver are cut off and leftover input is discarded.
 */
#include "QuiesceLink.h"

namespace lx742 {

namespace {
constexpr int kBusyLimitMs = 3000;
constexpr int kDrainStartMs = 300;
constexpr int kDrainStepMs = 500;
constexpr int kDrainLimitMs = 6000;
} // namespace

void QuiesceLink(LinkContext &link) {
    const BusyCursor cursor(*link.observer);

    LinkState &s = link.state;
    link.waitWhile(s.TickBusy, kBusyLimitMs);
    link.mainTimer.stop();
    link.waitWhile(s.RxBusy, kBusyLimitMs);

    link.port.setRxHandler(nullptr);
    link.port.clearInput();
    link.platform.BusyWait(kDrainStartMs);

    const qint64 start = link.platform.tickMs();
    for (;;) {
        const int waiting = link.port.bytesWaiting();
        if (waiting == 0)
            break;
        link.port.read(waiting);
        link.port.clearInput();
        link.platform.BusyWait(kDrainStepMs);
        // Checked only after a wait, so a meter that keeps sending holds this loop slightly past
        // six seconds.
        if (link.platform.tickMs() - start > kDrainLimitMs)
            break;
    }
}

} // namespace lx742
