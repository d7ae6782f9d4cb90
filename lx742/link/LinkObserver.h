#pragma once

#include <QString>

namespace lx742 {

// What the link tells whoever shows it. The link publishes its state in
// LinkState; observers read it there and choose their own words and enabling.
// The default bodies let tests and headless users implement only what they need.
class LinkObserver {
public:
    virtual ~LinkObserver() = default;
    // LinkState's published part changed: the status, the port list and its
    // selection, the port in use, the ports refused for permission, PortOwned.
    virtual void linkChanged() {}
    // The search is about to ask this port for the meter.
    virtual void searchingPort(const QString &port) { (void)port; }
    // The display stream starts anew (after the search, on identification):
    // what the panel showed of the last meter no longer holds.
    virtual void streamStarting() {}
    // The frame counters (LinkState::ChecksumErrors, FramesFramed) moved.
    virtual void framesCounted() {}
    // An exchange that blocks the window runs (the hourglass).
    virtual void busyChanged(bool busy) { (void)busy; }
};

// The hourglass for the length of a scope, whatever ends it.
class BusyCursor {
public:
    explicit BusyCursor(LinkObserver &observer) : observer_(observer) {
        observer_.busyChanged(true);
    }
    ~BusyCursor() { observer_.busyChanged(false); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    LinkObserver &observer_;
};

} // namespace lx742
