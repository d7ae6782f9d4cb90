#pragma once

#include <QStringList>

namespace lx742 {

// The serial ports offered to the user, as system locations (/dev/ttyUSB0).
// Pseudo-terminals and some adapters are not enumerated by the system, so
// device paths given on the command line come first.
class PortEnumerator {
public:
    // The command-line paths, then the system's serial ports.
    static QStringList ports(const QStringList &extraPaths = {});
    // The system's serial ports as the system enumerates them.
    static QStringList systemPorts();
    // extraPaths then systemPorts, each name once (first place wins), empty names dropped.
    static QStringList merge(const QStringList &extraPaths, const QStringList &systemPorts);
};

} // namespace lx742
