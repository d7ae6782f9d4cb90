#pragma once

#include "link/LinkContext.h"

#include <functional>
#include <memory>

namespace lx742 {

// The MIN/MAX key of the control panel: a short press changes the MAX/MIN
// mode, holding it down leaves the mode. The hold is measured in ticks of a
// one-second timer, and fires on the third tick.
class MaxMinKey {
public:
    static constexpr int kTickMs = 1000;
    static constexpr int kLongPressTicks = 3;
    static constexpr int kReceiverWaitMs = 3000;

    // Sends a key code to the meter; port errors end there.
    using KeySender = std::function<void(std::uint8_t code)>;

    MaxMinKey(Platform &platform, const LinkState &link, KeySender pressKey);
    ~MaxMinKey();

    void mouseDown();
    // False when no meter is connected: the caller tells the user so.
    bool mouseUp();
    void MMATimerTimer();

    bool MaxMinPressed = false;
    int MaxMinTicks = 0;
    Timer &MMATimer() { return *timer_; }

private:
    void send(std::uint8_t code);

    Platform &platform_;
    const LinkState &link_;
    KeySender pressKey_;
    std::unique_ptr<Timer> timer_;
};

} // namespace lx742
