/*
 * Turns a device path into a session with its link started. A path check, a missing port or a
 * failed trial open each end the start early with an outcome of their own; only after these is the
 * session built and the search run.
 */
#include "MeterStart.h"

#include "link/DevicePath.h"

namespace lx742 {

MeterStart MeterStart::start(Platform &platform, std::unique_ptr<SerialPort> port,
                             const QString &path) {
    MeterStart result;
    if (const QString problem = notASerialDevice(path); !problem.isEmpty()) {
        result.outcome = Outcome::NotADevice;
        result.detail = problem;
        return result;
    }
    if (!port) {
        result.outcome = Outcome::CannotOpen;
        return result;
    }
    try {
        // Closed again at once, so the session gets a closed port and opens it itself.
        port->open();
        port->close();
    } catch (const PortError &e) {
        result.outcome = e.kind == PortError::Kind::PermissionDenied ? Outcome::PermissionDenied
                         : e.kind == PortError::Kind::InUse          ? Outcome::PortInUse
                                                                     : Outcome::OpenFailed;
        result.detail = QString::fromStdString(e.what());
        return result;
    }
    result.session = std::make_unique<MeterSession>(platform, std::move(port));
    MeterSession &session = *result.session;
    session.setPorts({path});
    const ConnectionManager::SearchResult found = session.startLink();
    // A port refused during the search outranks the other results. The session is set by now
    // whatever the outcome, unlike after a failed trial open.
    result.outcome = !found.permissionDenied.isEmpty() ? Outcome::PermissionDenied
                     : found.found                    ? Outcome::Found
                                                      : Outcome::NoAnswer;
    return result;
}

} // namespace lx742
