/*
 * Checks the virtual clock, its timers and the simulated port that the other simulation tests
 * build on. Time moves only when a test advances, sleeps or waits, and timer and receive handlers
 * run from the event loop, not during a blocking wait. EchoDevice stands at the far end of the
 * port and returns what it receives through the sink given to it.
 */
#include "VirtualPlatform.h"
#include "SimulatedPort.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace lx742;
using namespace lx742::sim;

namespace {

// A device that answers every write with the same bytes after 5 ms.
class EchoDevice : public LineDevice {
public:
    void setSink(ByteSink *sink) override { sink_ = sink; }
    void received(const QByteArray &bytes, qint64 atMs) override {
        // The answer is handed over at once with a later send time, so the device keeps nothing
        // pending between calls.
        if (sink_)
            sink_->send(bytes, atMs + 5);
    }
    void advanceTo(qint64) override {}
    qint64 nextOutputAtMs() const override { return -1; }

private:
    ByteSink *sink_ = nullptr;
};

} // namespace

TEST(VirtualPlatform, TimersTickInOrderAndIntervalChangesRestartThePeriod) {
    VirtualPlatform platform;
    auto fast = platform.createTimer(100);
    auto slow = platform.createTimer(250);
    QList<QString> ticks;
    fast->setHandler([&] { ticks << QString("fast@%1").arg(platform.tickMs()); });
    slow->setHandler([&] {
        // Changing the interval inside the handler counts from this tick: 250 + 400 gives 650, not
        // 500. The last tick, at 700, shows that advance includes its end time.
        ticks << QString("slow@%1").arg(platform.tickMs());
        slow->setInterval(400);
    });
    fast->start();
    slow->start();
    platform.advance(700);
    EXPECT_EQ(ticks, (QList<QString>{"fast@100", "fast@200", "slow@250", "fast@300", "fast@400",
                                     "fast@500", "fast@600", "slow@650", "fast@700"}));
    EXPECT_EQ(platform.tickMs(), 700);
}

TEST(VirtualPlatform, BusyWaitPassesMoreThanTheGivenTimeAndRunsNoEvents) {
    VirtualPlatform platform;
    auto timer = platform.createTimer(10);
    int ticks = 0;
    timer->setHandler([&] { ++ticks; });
    timer->start();
    // Ten periods pass here, yet the handler must not run until events are processed.
    platform.BusyWait(100);
    EXPECT_GT(platform.tickMs(), 100);
    EXPECT_EQ(ticks, 0);
    platform.processEvents(); // the overdue tick comes once, not ten times
    EXPECT_EQ(ticks, 1);
}

TEST(VirtualPlatform, ProcessEventsRunsTheWindowPumpAfterTheDueEvents) {
    VirtualPlatform platform;
    auto timer = platform.createTimer(10);
    QStringList order;
    timer->setHandler([&] { order << "tick"; });
    timer->start();
    platform.setWindowEventPump([&] { order << "windows"; });
    platform.sleepMs(10);
    platform.processEvents();
    EXPECT_EQ(order, (QStringList{"tick", "windows"}));
    // The timer is overdue again after this wait, so an event run by mistake would add an entry to
    // order.
    platform.BusyWait(20); // a blocking wait pumps nothing
    EXPECT_EQ(order.size(), 2);
}

TEST(SimulatedPort, BytesTakeWireTimeAndTheHandlerRunsFromTheEventLoop) {
    VirtualPlatform platform;
    EchoDevice device;
    SimulatedPort port(platform, &device);
    port.open();
    int notifications = 0;
    port.setRxHandler([&] { ++notifications; });
    // At about 1.04 ms a byte, 16 bytes take some 16.7 ms; with the device's 5 ms that makes 21.7,
    // hence the bounds of 21 and 23.
    port.write(QByteArray(8, 'x')); // 8 bytes out, 5 ms, 8 bytes back: about 22 ms
    EXPECT_EQ(port.bytesWaiting(), 0);
    EXPECT_TRUE(port.waitForBytes(8, 100));
    EXPECT_GE(platform.tickMs(), 21);
    EXPECT_LE(platform.tickMs(), 23);
    // The bytes have arrived, but the wait ran no events, so the receive handler has not been
    // called yet.
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(port.read(100), QByteArray(8, 'x'));
    EXPECT_FALSE(port.waitForBytes(1, 50));
}

TEST(SimulatedPort, InjectedFaultsThrowPortErrors) {
    VirtualPlatform platform;
    EchoDevice device;
    SimulatedPort port(platform, &device);
    // The port has not been opened yet, and even asking for the byte count throws then.
    EXPECT_THROW(port.bytesWaiting(), PortError);
    port.failOpen(PortError::Kind::PermissionDenied);
    try {
        port.open();
        FAIL() << "open should fail";
    } catch (const PortError &e) {
        EXPECT_EQ(e.kind, PortError::Kind::PermissionDenied);
    }
    // Clears the injected failure, so the next open succeeds and the write below fails through
    // failIo alone.
    port.failOpen(std::nullopt);
    port.open();
    port.failIo(true);
    EXPECT_THROW(port.write("a"), PortError);
}
