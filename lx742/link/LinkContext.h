#pragma once

#include "LinkState.h"
#include "LinkObserver.h"
#include "Platform.h"
#include "SerialPort.h"

#include <functional>

namespace lx742 {

// Runs the pending events until flag clears: its owner is further up the
// stack and finishes only when the event loop runs.
inline void processEventsWhile(Platform &platform, const bool &flag) {
    while (flag)
        platform.processEvents();
}

// Waits without processing events until flag clears or limitMs passes.
inline void waitWhile(Platform &platform, const bool &flag, int limitMs) {
    const qint64 start = platform.tickMs();
    while (flag && platform.tickMs() - start < limitMs)
        platform.sleepMs(10);
}

// What the link's parts share: the port, time, the watchdog timer, the state
// and whoever shows it.
struct LinkContext {
    Platform &platform;
    SerialPort &port;
    LinkState &state;
    Timer &mainTimer;
    LinkObserver *observer; // never null
    // The frame receiver's handler, as it is attached to the port.
    SerialPort::RxHandler receiveHandler;

    void processEventsWhile(const bool &flag) { lx742::processEventsWhile(platform, flag); }
    void waitWhile(const bool &flag, int limitMs) { lx742::waitWhile(platform, flag, limitMs); }
};

// Sets a busy flag for the lifetime of the scope, whatever ends it.
class BusyScope {
public:
    explicit BusyScope(bool &flag) : flag_(flag) { flag_ = true; }
    ~BusyScope() { flag_ = false; }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    bool &flag_;
};

} // namespace lx742
