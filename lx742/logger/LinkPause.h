#pragma once

#include "link/LinkContext.h"

namespace lx742 {

// One owner of the port for a long exchange with the meter (download, header
// repair, recall). From construction to destruction the port is claimed
// (LinkState::PortOwned, told to the observer), so that keys, the logger
// commands and the port box are refused or disabled. engage() pauses the
// link: waits for a running watchdog tick, stops the watchdog and detaches
// the frame receiver. Destruction, whatever ends the exchange (results,
// dialogs, port errors, cancel), attaches the receiver again, waits
// restoreWaitMs and starts the watchdog.
class LinkPause {
public:
    // How long a running watchdog tick may hold up engage().
    static constexpr int kTickWaitMs = 3000;

    LinkPause(LinkContext &link, int restoreWaitMs);
    ~LinkPause();
    LinkPause(const LinkPause &) = delete;
    LinkPause &operator=(const LinkPause &) = delete;

    // Idempotent: a retry pauses an already paused link without harm.
    void engage();
    bool engaged() const { return engaged_; }

private:
    LinkContext &link_;
    int restoreWaitMs_;
    bool engaged_ = false;
};

} // namespace lx742
