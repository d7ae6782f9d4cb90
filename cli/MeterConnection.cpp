#include "MeterConnection.h"

#include "link/DevicePath.h"

namespace lx742::cli {

MeterConnection::~MeterConnection() {
    if (session_)
        session_->closeLink();
}

QString MeterConnection::open(const QString &path) {
    if (const QString problem = notASerialDevice(path); !problem.isEmpty())
        return problem;
    std::unique_ptr<SerialPort> port = env_.openPort(path);
    if (!port)
        return QString("cannot open %1").arg(path);
    // A device that is missing or not the user's is named as such, not
    // reported as a meter that did not answer.
    try {
        port->open();
        port->close();
    } catch (const PortError &e) {
        if (e.kind == PortError::Kind::PermissionDenied)
            return QString("cannot open %1: permission denied").arg(path);
        return QString::fromStdString(e.what());
    }
    session_ = std::make_unique<MeterSession>(*env_.platform, std::move(port));
    session_->setPorts({path});
    // The window's start (MeterSession::startLink), with a second search:
    // a meter still streaming from the run before answers the first
    // Identify behind a display frame, and that Identify paused its stream.
    ConnectionManager &connection = session_->connection();
    ConnectionManager::SearchResult found;
    for (int attempt = 0; attempt < kSearches && !found.found; ++attempt) {
        found = connection.SearchMeter();
        if (!found.permissionDenied.isEmpty())
            break;
    }
    connection.afterSearch(found);
    session_->observer().streamStarting();
    connection.restartStream();
    if (!found.permissionDenied.isEmpty())
        return QString("cannot open %1: permission denied").arg(path);
    if (!found.found)
        return QString("no connection with the meter on %1").arg(path);
    return {};
}

QString MeterConnection::openForTransfer(const QString &path) {
    if (const QString problem = open(path); !problem.isEmpty())
        return problem;
    settle();
    if (session_->display().MeterRecording)
        return "the meter is recording data: stop the recording first";
    return {};
}

void MeterConnection::settle() {
    Platform &platform = *env_.platform;
    const qint64 start = platform.tickMs();
    while (platform.tickMs() - start < kSettleMs) {
        platform.sleepMs(50);
        platform.processEvents();
    }
}

} // namespace lx742::cli
