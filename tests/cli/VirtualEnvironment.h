#pragma once

// The command line's environment on the virtual clock, as its tests give it:
// output caught in streams, no ports to list, and the simulated meter behind
// a port that the test opens as it likes.

#include "CliEnvironment.h"
#include "SimulatedMeter.h"
#include "SimulatedPort.h"
#include "VirtualPlatform.h"

#include <memory>
#include <ostream>

namespace lx742::test {

inline void useVirtualMachine(cli::Environment &env, sim::VirtualPlatform &platform,
                              std::ostream &out, std::ostream &err) {
    env.platform = &platform;
    env.out = &out;
    env.err = &err;
    env.listPorts = [] { return QList<cli::PortLine>(); };
}

// Every path opens the meter on one simulated device.
inline void openTheMeterOn(cli::Environment &env, sim::VirtualPlatform &platform,
                           sim::SimulatedMeter &meter, const QString &device) {
    env.openPort = [&platform, &meter,
                    device](const QString &path) -> std::unique_ptr<SerialPort> {
        auto port = std::make_unique<sim::SimulatedPort>(platform, &meter, device);
        port->setDeviceName(path);
        return port;
    };
}

} // namespace lx742::test
