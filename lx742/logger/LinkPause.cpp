#include "LinkPause.h"

namespace lx742 {

LinkPause::LinkPause(LinkContext &link, int restoreWaitMs)
    : link_(link), restoreWaitMs_(restoreWaitMs) {
    link_.state.PortOwned = true;
    link_.observer->linkChanged();
}

void LinkPause::engage() {
    if (engaged_)
        return;
    // No events while waiting: they could start another conversation.
    link_.waitWhile(link_.state.TickBusy, kTickWaitMs);
    link_.mainTimer.stop();
    link_.port.setRxHandler(nullptr);
    engaged_ = true;
}

LinkPause::~LinkPause() {
    // Every exit gives the link back, whether the pause was engaged or not.
    try {
        link_.port.setRxHandler(link_.receiveHandler);
    } catch (const PortError &) {
        // The watchdog finds a dead port by itself.
    }
    link_.platform.BusyWait(restoreWaitMs_);
    link_.mainTimer.start();
    link_.state.PortOwned = false;
    link_.observer->linkChanged();
}

} // namespace lx742
