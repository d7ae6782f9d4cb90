#pragma once

#include <QDateTime>
#include <functional>
#include <memory>

namespace lx742 {

// A repeating timer whose ticks arrive through the event loop of its platform.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    // Changing the interval of a running timer restarts its period from now.
    virtual void setInterval(int ms) = 0;
    virtual int interval() const = 0;

    void setHandler(std::function<void()> handler) { handler_ = std::move(handler); }

protected:
    void fire() {
        if (handler_)
            handler_();
    }

private:
    std::function<void()> handler_;
};

// Time, waits, timers and the event pump of the meter logic. The program uses
// the system's; tests and the in-process simulated meter use a virtual one so
// that waits of seconds cost no real time.
class Platform {
public:
    virtual ~Platform() = default;
    // Monotonic millisecond tick count.
    virtual qint64 tickMs() = 0;
    // Current local date-time.
    virtual QDateTime now() = 0;
    // Blocks for at least ms milliseconds without processing any events.
    virtual void sleepMs(int ms) = 0;
    virtual std::unique_ptr<Timer> createTimer(int intervalMs) = 0;
    // Runs the events that are pending now (timer ticks, port notifications, window messages).
    virtual void processEvents() = 0;
    // The same, less what the user does: a window gets painted without a
    // click starting another command meanwhile.
    virtual void processEventsExceptUserInput() { processEvents(); }

    // Returns once the tick count has advanced by more than ms since the call.
    void BusyWait(int ms) {
        const qint64 start = tickMs();
        for (qint64 elapsed = 0; elapsed <= ms; elapsed = tickMs() - start)
            sleepMs(int(ms - elapsed + 1));
    }
};

} // namespace lx742
