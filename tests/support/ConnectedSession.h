#pragma once

// Brings a session on virtual time into the state the program reaches once it
// has found the meter: the port open, the receiver attached, the link up,
// the watchdog running and the meter streaming its display.

#include "SimulatedMeter.h"
#include "VirtualPlatform.h"
#include "link/Packets.h"
#include "session/MeterSession.h"
#include "session/MeterSessionParts.h"

namespace lx742::test {

inline void connectSession(MeterSession &session, sim::SimulatedPort &port,
                           sim::SimulatedMeter &meter, sim::VirtualPlatform &platform,
                           const QString &portName) {
    session.setPorts({portName});
    port.open();
    parts(session).connection().attachReceiver();
    LinkState &s = session.link();
    s.MeterConnected = true;
    s.keepPortOpen = true;
    s.LinkPacket.setCode(Cmd::FrameAck);
    parts(session).mainTimer().start();
    meter.setStreaming(true);
    platform.advance(1500);
}

} // namespace lx742::test
