/*
 * Opens the port, keeps the session that results and puts each way this can fail into a line for
 * the user. The path is remembered when opening, because later refusals name it. A session may be
 * used once open or openForTransfer has returned an empty string, and the destructor closes the
 * link.
 */
#include "MeterConnection.h"

namespace lx742::cli {

MeterConnection::~MeterConnection() {
    // The pointer is null when open was never called or the start brought no session.
    if (session_)
        session_->closeLink();
}

QString MeterConnection::open(const QString &path) {
    path_ = path;
    MeterStart started = MeterStart::start(*env_.platform, env_.openPort(path), path);
    session_ = std::move(started.session);
    // The session has been moved out of started by now; problemText reads just its outcome and
    // detail, which are still intact.
    return problemText(started, path);
}

QString MeterConnection::problemText(const MeterStart &started, const QString &path) {
    switch (started.outcome) {
    case MeterStart::Outcome::Found:
        return {};
    case MeterStart::Outcome::NotADevice:
    case MeterStart::Outcome::OpenFailed:
        return started.detail;
    case MeterStart::Outcome::CannotOpen:
        return QString("cannot open %1").arg(path);
    case MeterStart::Outcome::PermissionDenied:
        return QString("cannot open %1: permission denied").arg(path);
    case MeterStart::Outcome::PortInUse:
        return QString("cannot open %1: the port is in use by another program").arg(path);
    case MeterStart::Outcome::NoAnswer:
        break;
    }
    return QString("no connection with the meter on %1").arg(path);
}

QString MeterConnection::openForTransfer(const QString &path) {
    // A failed open has to return here, because the next step uses the session without testing the
    // pointer.
    if (const QString problem = open(path); !problem.isEmpty())
        return problem;
    // The display frames of about a second tell whether the meter records.
    session_->runLink(kSettleMs);
    return {};
}

QString MeterConnection::refusalText(Refusal refusal) const {
    switch (refusal) {
    case Refusal::None:
        return {};
    case Refusal::Recording:
        // Its memory is still being written, and a restart would end the recording.
        return "the meter is recording data: stop the recording first";
    case Refusal::NotConnected:
        return QString("no connection with the meter on %1").arg(path_);
    // Leaves the switch for the busy message at the end, which also gives the function a return
    // value on every path.
    case Refusal::PortOwned:
        break;
    }
    return QString("%1 is busy with another exchange").arg(path_);
}

} // namespace lx742::cli
