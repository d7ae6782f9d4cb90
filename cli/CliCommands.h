#pragma once

#include "link/Platform.h"
#include "link/SerialPort.h"
#include "settings/Conventions.h"

#include <QList>
#include <QString>
#include <QStringList>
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
// "path<TAB>description<TAB>vvvv:pppp", the ids left empty when unknown.
QString portLineText(const PortLine &port);

// What the commands run against: the program plugs in the system's clock,
// ports and streams, the tests the simulated meter on virtual time.
struct Environment {
    Platform *platform = nullptr;
    // A closed port for a device path.
    std::function<std::unique_ptr<SerialPort>(const QString &path)> openPort;
    std::function<QList<PortLine>()> listPorts;
    Conventions conventions;
    std::ostream *out = nullptr;
    std::ostream *err = nullptr;
    // Progress is shown only to a person watching.
    bool errIsTerminal = false;
    // True once the user pressed Ctrl+C.
    std::function<bool()> interrupted = [] { return false; };
};

// "bytes of total bytes (percent%), m:ss left", padded to one width; the
// time left is shown once the first bytes have come.
constexpr int kProgressWidth = 50;
QString progressText(int bytes, int total, qint64 elapsedMs);

// Runs one command; arguments without the program name.
int run(const QStringList &arguments, Environment &env);

} // namespace lx742::cli
