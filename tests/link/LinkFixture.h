#pragma once

#include "SimulatedPort.h"
#include "session/MeterSession.h"
#include "session/MeterSessionParts.h"
#include "support/FrameBuilder.h"
#include "support/HookedPlatform.h"
#include "support/RecordingViews.h"
#include "support/ScriptedDevice.h"

#include <gtest/gtest.h>

#include <deque>

namespace lx742::test {

// A session on virtual time whose port has a scripted device behind "/dev/ttyA".
class LinkFixture : public ::testing::Test {
protected:
    LinkFixture() {
        auto owned = std::make_unique<sim::SimulatedPort>(platform, &device, "/dev/ttyA");
        port = owned.get();
        session = std::make_unique<MeterSession>(platform, std::move(owned), &view);
        session->setPorts({"/dev/ttyA"});
        session->decoder().setRealTimeSampler(
            [this](float reading, const QDateTime &) { decoded << reading; });
    }

    // The port open, the receiver attached and the meter identified.
    void connectMeter() {
        port->open();
        parts(*session).connection().attachReceiver();
        session->link().MeterConnected = true;
    }
    // Another device behind name; it lives as long as the session.
    ScriptedDevice &addDevice(const QString &name) {
        ScriptedDevice &d = moreDevices.emplace_back();
        port->addDevice(name, &d);
        return d;
    }
    int sent(std::uint8_t code) const { return device.countReceived(packet(code)); }
    QByteArray lastSent() const {
        return device.log.isEmpty() ? QByteArray() : device.log.last().bytes;
    }

    HookedPlatform platform;
    ScriptedDevice device;
    std::deque<ScriptedDevice> moreDevices;
    sim::SimulatedPort *port = nullptr;
    RecordingLinkObserver view;
    std::unique_ptr<MeterSession> session;
    QList<float> decoded;
};

} // namespace lx742::test
