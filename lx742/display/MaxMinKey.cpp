#include "MaxMinKey.h"

#include "session/MeterSession.h"

namespace lx742 {

MaxMinKey::MaxMinKey(MeterSession &session)
    : session_(session), timer_(session.platform().createTimer(kTickMs)) {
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
    MaxMinPressed = false;
    MaxMinTicks = 0;
    timer_->stop();
}

bool MaxMinKey::mouseUp() {
    // Without a meter the timer runs on; its third tick sends nothing.
    if (!session_.link().MeterConnected)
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
    LinkState &s = session_.link();
    waitWhile(session_.platform(), s.RxBusy, kReceiverWaitMs);
    if (s.MeterConnected)
        session_.pressKey(code);
}

} // namespace lx742
