#pragma once

#include "VirtualPlatform.h"

#include <functional>

namespace lx742::test {

// A virtual platform on which a test can act when the code under test runs the
// pending events or blocks: a handler further up the stack gets to finish
// only when the event loop runs, and a wait that let events through would
// show what a detached handler must not see.
class HookedPlatform : public sim::VirtualPlatform {
public:
    std::function<void()> onProcessEvents;
    std::function<void()> afterSleep;

    void processEvents() override {
        if (onProcessEvents)
            onProcessEvents();
        VirtualPlatform::processEvents();
    }
    void sleepMs(int ms) override {
        VirtualPlatform::sleepMs(ms);
        if (afterSleep)
            afterSleep();
    }
};

} // namespace lx742::test
