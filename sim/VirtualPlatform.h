#pragma once

#include "link/Platform.h"

#include <functional>
#include <vector>

namespace lx742::sim {

// A platform whose time moves only when asked: sleeps advance it at once, and
// advance() runs timer ticks and port notifications in time order. Tests and
// the in-process simulated meter run on it, so a 6-second drain takes no real time.
class VirtualPlatform : public Platform {
public:
    // Something that wants to run at a moment of virtual time (a simulated port).
    class EventSource {
    public:
        virtual ~EventSource() = default;
        // The next moment this source wants to run, or -1 for none.
        virtual qint64 nextEventAtMs() = 0;
        virtual void runEvent() = 0;
    };

    explicit VirtualPlatform(QDateTime start = QDateTime(QDate(2026, 12, 15), QTime(10, 0, 0)));
    ~VirtualPlatform() override;

    qint64 tickMs() override { return nowMs_; }
    QDateTime now() override { return start_.addMSecs(nowMs_); }
    void sleepMs(int ms) override;
    std::unique_ptr<Timer> createTimer(int intervalMs) override;
    // Runs the virtual events due now, then the window event pump if one is set.
    void processEvents() override;
    // Widget tests hand the window system's events in here, so that a window
    // waiting on the platform's pump also gets painted and clicked.
    void setWindowEventPump(std::function<void()> pump) { windowEventPump_ = std::move(pump); }

    // Runs every event due within the next ms milliseconds, in time order, and
    // leaves the clock ms later.
    void advance(qint64 ms);
    // Advances until done() holds or maxMs has passed; true when done() held.
    bool advanceUntil(const std::function<bool()> &done, qint64 maxMs);

    void addSource(EventSource *source);
    void removeSource(EventSource *source);

    // Total virtual time spent in sleepMs (blocking waits).
    qint64 sleptMs() const { return sleptMs_; }

private:
    class VirtualTimer;
    friend class VirtualTimer;

    // Runs the earliest event due at or before limitMs; false when none is.
    bool runNextEvent(qint64 limitMs);

    QDateTime start_;
    qint64 nowMs_ = 0;
    qint64 sleptMs_ = 0;
    std::vector<VirtualTimer *> timers_;
    std::vector<EventSource *> sources_;
    std::vector<EventSource *> runningSources_;
    std::function<void()> windowEventPump_;
};

} // namespace lx742::sim
