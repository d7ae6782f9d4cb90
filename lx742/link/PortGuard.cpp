#include "PortGuard.h"

#include <algorithm>

namespace lx742 {

namespace {
// How a use pauses the link and gives it back.
struct Rules {
    // Claims the port (LinkState::PortOwned) for the guard's whole life.
    bool claims = false;
    // Waits for a busy tick or receiver while processing events (without a
    // limit: the owner finishes only when events run), else without them.
    bool waitsWithEvents = false;
    bool waitsForReceiver = false;
    // Detaches the frame receiver while the guard is engaged.
    bool detaches = true;
    // Puts back the handler found on the port rather than the frame receiver's.
    bool restoresFoundHandler = false;
    // Between attaching the receiver again and restarting the watchdog.
    int restoreWaitMs = 0;
};

Rules rulesFor(PortUse use) {
    Rules r;
    switch (use) {
    case PortUse::LinkCommand:
        r.waitsWithEvents = true;
        r.waitsForReceiver = true;
        r.restoresFoundHandler = true;
        break;
    case PortUse::Identification:
        // Runs inside the receiver: waiting for it would never end.
        r.waitsWithEvents = true;
        r.restoresFoundHandler = true;
        break;
    case PortUse::Download:
        r.claims = true;
        r.restoreWaitMs = 100;
        break;
    case PortUse::Recall:
        r.claims = true;
        r.waitsForReceiver = true;
        r.restoreWaitMs = 500;
        break;
    case PortUse::Setup:
        r.claims = true;
        r.waitsForReceiver = true;
        break;
    case PortUse::Calibration:
        // A modal dialog: the events it runs while waiting start nothing else.
        r.claims = true;
        r.waitsWithEvents = true;
        r.waitsForReceiver = true;
        r.detaches = false;
        break;
    }
    return r;
}
} // namespace

bool PortGuard::claimsPort(PortUse use) {
    return rulesFor(use).claims;
}

int PortGuard::restoreWaitMs(PortUse use) {
    return rulesFor(use).restoreWaitMs;
}

PortGuard::PortGuard(LinkContext &link, PortUse use) : link_(link), use_(use) {
    if (rulesFor(use_).claims) {
        link_.state.PortOwned = true;
        link_.observer->linkChanged();
        return;
    }
    try {
        engage();
    } catch (...) {
        restore();
        throw;
    }
}

PortGuard::~PortGuard() {
    restore();
}

void PortGuard::waitForBusy(const bool &flag) {
    if (rulesFor(use_).waitsWithEvents)
        link_.processEventsWhile(flag);
    else
        // No events: they could start another conversation.
        link_.waitWhile(flag, kBusyLimitMs);
}

void PortGuard::engage() {
    if (engaged_)
        return;
    waitForBusy(link_.state.TickBusy);
    link_.mainTimer.stop();
    if (rulesFor(use_).waitsForReceiver)
        waitForBusy(link_.state.RxBusy);
    if (rulesFor(use_).detaches) {
        saved_ = link_.port.rxHandler();
        link_.port.setRxHandler(nullptr);
    }
    engaged_ = true;
}

void PortGuard::reattach() {
    if (reattached_)
        return;
    reattached_ = true;
    const Rules rules = rulesFor(use_);
    if (!rules.detaches)
        return;
    link_.port.setRxHandler(rules.restoresFoundHandler ? saved_ : link_.receiveHandler);
}

void PortGuard::endWith(const QByteArray &packet, int pauseMs) {
    endPacket_ = packet;
    endPauseMs_ = pauseMs;
}

void PortGuard::closeAtEnd() {
    closeAtEnd_ = true;
}

void PortGuard::restore() {
    // Every exit gives the link back, whether the pause was engaged or not.
    try {
        reattach();
        if (!endPacket_.isEmpty()) {
            if (endPauseMs_ > 0)
                link_.platform.BusyWait(endPauseMs_);
            if (link_.port.isOpen())
                link_.port.write(endPacket_);
        }
    } catch (const PortError &) {
        // The watchdog finds a dead port by itself.
    }
    if (closeAtEnd_)
        link_.port.close();
    const Rules rules = rulesFor(use_);
    if (rules.restoreWaitMs > 0)
        link_.platform.BusyWait(rules.restoreWaitMs);
    link_.mainTimer.start();
    if (rules.claims) {
        link_.state.PortOwned = false;
        link_.observer->linkChanged();
    }
}

void PortGuard::wait(int ms, const KeepAlive &keepAlive) {
    Platform &clock = link_.platform;
    if (!keepAlive) {
        clock.BusyWait(ms);
        return;
    }
    const qint64 start = clock.tickMs();
    for (qint64 elapsed = 0; elapsed <= ms; elapsed = clock.tickMs() - start) {
        clock.sleepMs(int(std::min<qint64>(ms - elapsed + 1, kKeepAliveSliceMs)));
        keepAlive();
    }
}

void PortGuard::settle(const KeepAlive &keepAlive) {
    link_.port.clearInput();
    wait(kSettleMs, keepAlive);
}

void PortGuard::drain(qint64 sinceMs, const KeepAlive &keepAlive) {
    for (;;) {
        const int waiting = link_.port.bytesWaiting();
        if (waiting == 0)
            break;
        link_.port.read(waiting);
        link_.port.clearInput();
        wait(kDrainStepMs, keepAlive);
        if (link_.platform.tickMs() - sinceMs > kDrainLimitMs)
            break;
    }
}

} // namespace lx742
