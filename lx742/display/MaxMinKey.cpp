/*
 * Tells a short press from a long one by counting timer ticks after mouseDown. The third tick
 * sends the exit code; with a meter connected, a release before it stops the timer and sends the
 * plain key code.
 */
#include "MaxMinKey.h"

namespace lx742 {

MaxMinKey::MaxMinKey(Platform &platform, const LinkState &link, KeySender pressKey)
    : platform_(platform), link_(link), pressKey_(std::move(pressKey)),
      timer_(platform.createTimer(kTickMs)) {
    timer_->setHandler([this] { MMATimerTimer(); });
}

MaxMinKey::~MaxMinKey() {
    timer_->stop();
}

void MaxMinKey::mouseDown() {
    MaxMinPressed = true;
    MaxMinTicks = 0;
    timer_->start();
}

void MaxMinKey::MMATimerTimer() {
    if (++MaxMinTicks < kLongPressTicks)
        return;
    send(Cmd::KeyMaxMinExit);
    // With the flag cleared, the release that follows a long press sends nothing.
    MaxMinPressed = false;
    MaxMinTicks = 0;
    timer_->stop();
}

bool MaxMinKey::mouseUp() {
    // Without a meter the timer runs on; its third tick sends nothing.
    if (!link_.MeterConnected)
        return false;
    if (MaxMinPressed) {
        MaxMinPressed = false;
        MaxMinTicks = 0;
        timer_->stop();
        send(Cmd::KeyMaxMin);
    }
    return true;
}

void MaxMinKey::send(std::uint8_t code) {
    // The connection may be lost during the wait, so it is checked afterwards.
    waitWhile(platform_, link_.RxBusy, kReceiverWaitMs);
    if (link_.MeterConnected && pressKey_)
        pressKey_(code);
}

} // namespace lx742
