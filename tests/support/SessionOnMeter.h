#pragma once

#include "SimulatedMeter.h"
#include "SimulatedPort.h"
#include "session/MeterSession.h"
#include "support/ConnectedSession.h"
#include "support/HookedPlatform.h"
#include "support/RecordingViews.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <memory>

namespace lx742::test {

// A virtual platform whose computer clock can be set to a chosen moment.
class ClockPlatform : public HookedPlatform {
public:
    QDateTime computerClock; // invalid: the virtual clock's own time
    QDateTime now() override {
        return computerClock.isValid() ? computerClock : HookedPlatform::now();
    }
};

// A connected session on virtual time, the simulated meter streaming its
// display behind the port; the view remembers the changes of the port's owner.
class SessionOnMeter : public ::testing::Test {
protected:
    static constexpr const char *kPortName = "/dev/ttySIM0";

    SessionOnMeter() {
        meter.setWander(false);
        auto owned = std::make_unique<sim::SimulatedPort>(platform, &meter, kPortName);
        port = owned.get();
        session = std::make_unique<MeterSession>(platform, std::move(owned), &view);
        view.state = &session->link();
        connectSession(*session, *port, meter, platform, kPortName);
    }

    // Lets the meter hear what was written last.
    void settle() {
        platform.sleepMs(20);
        meter.advanceTo(platform.tickMs());
    }

    ClockPlatform platform;
    sim::SimulatedMeter meter;
    sim::SimulatedPort *port = nullptr;
    OwnerObserver view{&platform};
    std::unique_ptr<MeterSession> session;
};

} // namespace lx742::test
