#pragma once

#include <QList>
#include <QStringList>

namespace lx742 {

// The serial ports offered to the user, as system locations (/dev/ttyUSB0).
// Pseudo-terminals and some adapters are not enumerated by the system, so
// device paths given on the command line come first.
// A serial port with what the system tells about it.
struct PortFacts {
    QString path;
    QString description;
    bool hasIds = false; // USB adapters only
    quint16 vendorId = 0;
    quint16 productId = 0;
};

class PortEnumerator {
public:
    // The system's serial ports with their descriptions and USB ids.
    static QList<PortFacts> describedPorts();
    // The command-line paths, then the system's serial ports.
    static QStringList ports(const QStringList &extraPaths = {});
    // The system's serial ports as the system enumerates them.
    static QStringList systemPorts();
    // extraPaths then systemPorts, each name once (first place wins), empty names dropped.
    static QStringList merge(const QStringList &extraPaths, const QStringList &systemPorts);
};

} // namespace lx742
