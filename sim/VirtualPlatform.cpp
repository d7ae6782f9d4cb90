/*
 * Keeps a millisecond counter as the clock and runs timers and event sources against it on the
 * caller's thread. runNextEvent() picks the earliest due entry of both lists, moves the clock to
 * it and runs it; processEvents(), advance() and advanceUntil() repeat that with different limits.
 * sleepMs() only moves the clock, so whatever falls due during a sleep waits for the next of those
 * calls.
 */
#include "VirtualPlatform.h"

#include <algorithm>

namespace lx742::sim {

// Enters itself in the platform's list and leaves it on destruction, so the platform must outlive
// its timers.
class VirtualPlatform::VirtualTimer : public Timer {
public:
    VirtualTimer(VirtualPlatform &platform, int intervalMs)
        : platform_(platform), interval_(std::max(1, intervalMs)) {
        platform_.timers_.push_back(this);
    }
    ~VirtualTimer() override {
        auto &timers = platform_.timers_;
        timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
    }
    void start() override {
        active_ = true;
        due_ = platform_.nowMs_ + interval_;
    }
    void stop() override { active_ = false; }
    bool isActive() const override { return active_; }
    void setInterval(int ms) override {
        interval_ = std::max(1, ms);
        if (active_)
            start();
    }
    int interval() const override { return interval_; }

    // Like a system timer, a tick is never delivered while the previous one of
    // the same timer is still running.
    bool dueBy(qint64 limitMs) const { return active_ && !running_ && due_ <= limitMs; }
    qint64 due() const { return due_; }
    void tick() {
        // Rescheduled from the present time before fire(), so a stop() or setInterval() in the
        // handler has the last word. Missed ticks merge: a 100 ms timer due at 100 but first run
        // at 350 ticks once and is next due at 450.
        due_ = platform_.nowMs_ + interval_;
        running_ = true;
        struct Reset {
            bool &flag;
            ~Reset() { flag = false; }
        } reset{running_};
        fire();
    }

private:
    VirtualPlatform &platform_;
    int interval_;
    qint64 due_ = 0;
    bool active_ = false;
    bool running_ = false;
};

VirtualPlatform::VirtualPlatform(QDateTime start) : start_(std::move(start)) {}

VirtualPlatform::~VirtualPlatform() = default;

void VirtualPlatform::sleepMs(int ms) {
    if (ms <= 0)
        return;
    nowMs_ += ms;
    sleptMs_ += ms;
}

std::unique_ptr<Timer> VirtualPlatform::createTimer(int intervalMs) {
    return std::make_unique<VirtualTimer>(*this, intervalMs);
}

void VirtualPlatform::processEvents() {
    // Only what is due now; a bounded number of rounds keeps a source that
    // always wants to run from holding the caller forever.
    for (int round = 0; round < 1000 && runNextEvent(nowMs_); ++round) {
    }
    if (windowEventPump_)
        windowEventPump_();
}

bool VirtualPlatform::runNextEvent(qint64 limitMs) {
    qint64 best = -1;
    VirtualTimer *timer = nullptr;
    EventSource *source = nullptr;
    for (VirtualTimer *t : timers_) {
        // The strict comparison lets the timer created first win a tie, and below lets a timer win
        // over a source due at the same moment.
        if (t->dueBy(limitMs) && (best < 0 || t->due() < best)) {
            best = t->due();
            timer = t;
        }
    }
    for (EventSource *s : sources_) {
        // A source whose runEvent() is still on the stack is passed over, so a handler that pumps
        // events does not re-enter it.
        if (std::find(runningSources_.begin(), runningSources_.end(), s) != runningSources_.end())
            continue;
        const qint64 at = s->nextEventAtMs();
        if (at >= 0 && at <= limitMs && (best < 0 || at < best)) {
            best = at;
            source = s;
            timer = nullptr;
        }
    }
    if (best < 0)
        return false;
    // An overdue event runs at the present time; the clock never turns back.
    nowMs_ = std::max(nowMs_, best);
    if (timer) {
        timer->tick();
    } else {
        // Nested calls push and pop in stack order, and the guard pops even when runEvent()
        // throws.
        runningSources_.push_back(source);
        struct Pop {
            std::vector<EventSource *> &running;
            ~Pop() { running.pop_back(); }
        } pop{runningSources_};
        source->runEvent();
    }
    return true;
}

void VirtualPlatform::advance(qint64 ms) {
    const qint64 target = nowMs_ + ms;
    while (runNextEvent(target)) {
    }
    // A handler may have slept past the target, in which case the later time stands.
    nowMs_ = std::max(nowMs_, target);
}

bool VirtualPlatform::advanceUntil(const std::function<bool()> &done, qint64 maxMs) {
    const qint64 target = nowMs_ + maxMs;
    while (!done()) {
        if (nowMs_ >= target)
            return false;
        // Looks at most 1 ms ahead, so done() is asked again after each event and each idle
        // millisecond.
        if (!runNextEvent(std::min(target, nowMs_ + 1)))
            nowMs_ = std::min(target, nowMs_ + 1);
    }
    return true;
}

void VirtualPlatform::addSource(EventSource *source) {
    sources_.push_back(source);
}

void VirtualPlatform::removeSource(EventSource *source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

} // namespace lx742::sim
