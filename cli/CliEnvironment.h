#pragma once

// What every command runs against and answers with.

#include "link/AdapterFinder.h"
#include "link/Platform.h"
#include "link/SerialPort.h"
#include "settings/Conventions.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <ostream>

namespace lx742::cli {

// Exit statuses of the command line program.
enum Status { Done = 0, MeterOrFileError = 1, BadUsage = 2 };

// A serial port as the ports command lists it.
struct PortLine {
    QString path;
    QString description;
    bool hasIds = false;
    quint16 vendorId = 0;
    quint16 productId = 0;
};
// What the commands run against: the program plugs in the system's clock,
// ports and streams, the tests the simulated meter on virtual time.
struct Environment {
    Platform *platform = nullptr;
    // A closed port for a device path.
    std::function<std::unique_ptr<SerialPort>(const QString &path)> openPort;
    std::function<QList<PortLine>()> listPorts;
    // Finds an adapter again under another device name; none: only the
    // path given is looked at.
    AdapterFinder *adapterFinder = nullptr;
    Conventions conventions;
    std::ostream *out = nullptr;
    std::ostream *err = nullptr;
    // Progress is shown only to a person watching.
    bool errIsTerminal = false;
    // True once the user pressed Ctrl+C.
    std::function<bool()> interrupted = [] { return false; };
    // True once for each time the status was asked for (SIGUSR1).
    std::function<bool()> statusRequested = [] { return false; };
};

} // namespace lx742::cli
