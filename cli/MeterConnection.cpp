#include "MeterConnection.h"

namespace lx742::cli {

MeterConnection::~MeterConnection() {
    if (session_)
        session_->closeLink();
}

QString MeterConnection::open(const QString &path) {
    MeterStart started = MeterStart::start(*env_.platform, env_.openPort(path), path);
    session_ = std::move(started.session);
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
