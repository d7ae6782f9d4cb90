/*
 * Presses the session's max/min key against a simulated meter on a virtual clock and checks which
 * command reaches the device and when. Each test calls mouseDown, moves the clock with
 * platform.advance and calls mouseUp, then counts the logged commands. The release of a short
 * press sends KeyMaxMin, while a long hold sends KeyMaxMinExit from the timer and leaves the
 * release nothing to send.
 */
#include "link/LinkFixture.h"
#include "session/MeterSessionParts.h"

using namespace lx742;
using namespace lx742::test;

namespace {

class MaxMinKeyTest : public LinkFixture {
protected:
    void SetUp() override {
        connectMeter();
        device.echoAll();
    }
    MaxMinKey &key() { return session->maxMinKey(); }
};

TEST_F(MaxMinKeyTest, ShortPressSendsMaxMinOnRelease) {
    key().mouseDown();
    platform.advance(400);
    EXPECT_TRUE(key().mouseUp());
    EXPECT_EQ(sent(Cmd::KeyMaxMin), 1);
    EXPECT_EQ(sent(Cmd::KeyMaxMinExit), 0);
    EXPECT_FALSE(key().MMATimer().isActive());
}

TEST_F(MaxMinKeyTest, HoldingSendsTheExitOnTheThirdTickAndNothingOnRelease) {
    key().mouseDown();
    platform.advance(2900);
    EXPECT_EQ(sent(Cmd::KeyMaxMinExit), 0);
    platform.advance(1100); // held for 4 s
    EXPECT_EQ(sent(Cmd::KeyMaxMinExit), 1);
    EXPECT_TRUE(key().mouseUp());
    EXPECT_EQ(sent(Cmd::KeyMaxMin), 0);
    EXPECT_FALSE(key().MaxMinPressed);
}

// The press starts the timer even with no link, and the failed release leaves it running. It ends
// by itself within 3500 ms and clears the pressed flag and the tick count.
TEST_F(MaxMinKeyTest, WithoutAMeterReleaseReportsItAndTheTimerRunsOutSendingNothing) {
    session->link().MeterConnected = false;
    key().mouseDown();
    EXPECT_FALSE(key().mouseUp());
    EXPECT_TRUE(key().MMATimer().isActive());
    platform.advance(3500);
    EXPECT_FALSE(key().MMATimer().isActive());
    EXPECT_FALSE(key().MaxMinPressed);
    EXPECT_EQ(key().MaxMinTicks, 0);
    EXPECT_TRUE(device.log.isEmpty());
}

TEST_F(MaxMinKeyTest, WaitsUpToThreeSecondsForABusyReceiverBeforeSending) {
    const struct {
        const char *name;
        bool held;
        std::uint8_t code;
    } cases[] = {{"short press", false, Cmd::KeyMaxMin}, {"held down", true, Cmd::KeyMaxMinExit}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        device.log.clear();
        parts(*session).mainTimer().stop(); // no watchdog: the link stays up between cases
        key().mouseDown();
        platform.advance(c.held ? 2900 : 400);
        // A receive call further up the stack; it finishes once events run.
        session->link().RxBusy = true;
        platform.onProcessEvents = [&] { session->link().RxBusy = false; };
        // A held key has been down for 2900 ms here, so its third tick is due 100 ms later, at
        // 3000 ms. A short press sends on release, which is now.
        const qint64 keyFiresAt = platform.tickMs() + (c.held ? 100 : 0);
        if (c.held)
            platform.advance(200);
        key().mouseUp();
        platform.onProcessEvents = nullptr;
        ASSERT_EQ(sent(c.code), 1);
        EXPECT_GE(device.log.first().atMs, keyFiresAt + MaxMinKey::kReceiverWaitMs);
    }
}

} // namespace
