/*
 * Implements the platform interface on top of Qt: elapsed time, blocking sleeps, timers and turns
 * of the event loop. A timer made here needs a running event loop to fire, because QTimer delivers
 * its timeouts from there.
 */
#include "SystemPlatform.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

namespace lx742 {

namespace {

class QtTimer : public Timer {
public:
    explicit QtTimer(int intervalMs) {
        timer_.setInterval(intervalMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] { fire(); });
    }
    void start() override { timer_.start(); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }
    void setInterval(int ms) override { timer_.setInterval(ms); }
    int interval() const override { return timer_.interval(); }

private:
    QTimer timer_;
};

} // namespace

qint64 SystemPlatform::tickMs() {
    // Started by the first call, which so returns about 0; the value is useful for differences,
    // not as a time of day.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

void SystemPlatform::sleepMs(int ms) {
    // A negative wait converted to unsigned long would become an enormous one.
    if (ms > 0)
        QThread::msleep(ulong(ms));
}

std::unique_ptr<Timer> SystemPlatform::createTimer(int intervalMs) {
    return std::make_unique<QtTimer>(intervalMs);
}

void SystemPlatform::processEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void SystemPlatform::processEventsExceptUserInput() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace lx742
