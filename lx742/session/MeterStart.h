#pragma once

#include "session/MeterSession.h"

#include <QString>
#include <memory>

namespace lx742 {

// The meter behind one device path, found as the windows find it at start:
// the port is tried first, so that a device that is missing or not the
// user's is told apart from a meter that did not answer.
struct MeterStart {
    enum class Outcome {
        Found,
        NotADevice,       // detail: why (a folder, a regular file)
        CannotOpen,       // no port could be made for the path
        PermissionDenied, // the user may not read and write the device
        PortInUse,        // another program holds the port
        OpenFailed,       // detail: the port's own words (gone, broken)
        NoAnswer,         // the port opened, the meter did not answer
    };
    Outcome outcome = Outcome::NoAnswer;
    QString detail;
    // The session on the port whenever the port opened; its stream and
    // watchdog run.
    std::unique_ptr<MeterSession> session;

    // The search is the windows' own (MeterSession::startLink).
    static MeterStart start(Platform &platform, std::unique_ptr<SerialPort> port,
                            const QString &path);
};

} // namespace lx742
