#include "QtSerialPort.h"

#include <QFile>
#include <QFileInfo>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QThread>

#ifdef Q_OS_UNIX
#include <poll.h>
#endif

namespace lx742 {

namespace {

// Shorter waits for the line are left to the system's wait for input.
constexpr qint64 kMinLineSleepMs = 2;

// Errors that mean the line itself is gone or broken; QSerialPort keeps the
// port open after them and repeats them for as long as the event loop runs.
bool isLineFailure(QSerialPort::SerialPortError error) {
    switch (error) {
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
        return true;
    default:
        return false;
    }
}

// QSerialPort also reports a read that finds nothing as ReadError. That
// happens on a healthy line when the input was drained between the event
// loop's poll and the port's notifier (the default glib loop does this), so
// only a descriptor that is hung up or broken means the line is gone.
bool lineIsDown(const QSerialPort &port) {
#ifdef Q_OS_UNIX
    pollfd fd{int(port.handle()), POLLIN, 0};
    if (::poll(&fd, 1, 0) < 0)
        return false;
    return (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
#else
    Q_UNUSED(port);
    return true;
#endif
}

} // namespace

QtSerialPort::QtSerialPort() {
    QObject::connect(&port_, &QSerialPort::readyRead, &port_, [this] { onReadyRead(); });
    QObject::connect(&port_, &QSerialPort::errorOccurred, &port_,
                     [this](QSerialPort::SerialPortError error) { onError(error); });
}

QtSerialPort::~QtSerialPort() {
    close();
}

void QtSerialPort::setDeviceName(const QString &name) {
    name_ = name;
    // On Unix a full path is taken as the system location as it stands.
    port_.setPortName(name);
}

void QtSerialPort::open() {
    if (port_.isOpen())
        return;
    // Opened by the device's own name, whatever link (a by-id name) the user
    // gave: the lock file is named after it, and must be the one every other
    // program takes for that device.
    const QString device = QFileInfo(name_).canonicalFilePath();
    port_.setPortName(device.isEmpty() ? name_ : device);
    port_.setBaudRate(QSerialPort::Baud9600);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    configuring_ = true;
    const bool opened = port_.open(QIODevice::ReadWrite);
    if (!opened) {
        configuring_ = false;
        // Qt takes the port for itself (a lock file, and the device made
        // exclusive) and reports a port another program holds as a
        // permission error; only a device the user may not read and write is one.
        const bool permission = port_.error() == QSerialPort::PermissionError;
        const bool denied =
            permission && ::access(QFile::encodeName(name_).constData(), R_OK | W_OK) != 0;
        const QString why = permission && !denied ? QString("the port is in use by another program")
                                                  : port_.errorString();
        const auto kind = denied       ? PortError::Kind::PermissionDenied
                          : permission ? PortError::Kind::InUse
                                       : PortError::Kind::OpenFailed;
        port_.clearError();
        throw PortError(kind, "cannot open " + name_ + ": " + why);
    }
    // Pseudo-terminals and some adapters have no modem lines; that is no
    // reason to refuse the port.
    port_.setDataTerminalReady(false);
    port_.setRequestToSend(true);
    port_.clearError();
    configuring_ = false;
}

void QtSerialPort::close() {
    if (port_.isOpen())
        port_.close();
    port_.clearError();
}

void QtSerialPort::checkOpen() const {
    if (!port_.isOpen())
        throw PortError(PortError::Kind::NotOpen, name_ + " is not open");
}

void QtSerialPort::failIo(const QString &what) {
    const QString why = port_.errorString();
    throw PortError(PortError::Kind::IoError, name_ + ": " + what + " (" + why + ")");
}

void QtSerialPort::pullIn() {
    // A zero wait reads what the device holds without blocking; one pass takes
    // at most one chunk, so repeat until nothing more comes.
    while (port_.isOpen() && port_.waitForReadyRead(0)) {
    }
    if (!port_.isOpen())
        failIo("line lost");
}

int QtSerialPort::bytesWaiting() {
    checkOpen();
    pullIn();
    return int(port_.bytesAvailable());
}

QByteArray QtSerialPort::read(int count) {
    checkOpen();
    // Each look at the device is a system call or two: none when the bytes
    // asked for are here already.
    if (port_.bytesAvailable() < count)
        pullIn();
    if (count <= 0)
        return {};
    return port_.read(count);
}

bool QtSerialPort::waitForBytes(int count, int timeoutMs) {
    checkOpen();
    if (port_.bytesAvailable() < count)
        pullIn();
    QDeadlineTimer deadline(std::max(0, timeoutMs));
    while (port_.bytesAvailable() < count) {
        qint64 left = deadline.remainingTime();
        if (left <= 0)
            return false;
        // The missing bytes cannot come faster than the line carries them:
        // sleep until the last of them is due rather than waking for every
        // byte (a 65-byte block would cost 65 wake-ups, and its last bytes
        // one each if the sleep ended short of them).
        const qint64 missing = count - port_.bytesAvailable();
        const qint64 baud = std::max<qint64>(port_.baudRate(), QSerialPort::Baud9600);
        const qint64 lineMs = (missing * 10 * 1000 + baud - 1) / baud;
        if (lineMs >= kMinLineSleepMs) {
            QThread::msleep(ulong(std::min(lineMs, left)));
            pullIn();
            continue;
        }
        // Blocks in the system until input comes or the time is up.
        port_.waitForReadyRead(int(left));
        if (!port_.isOpen())
            failIo("line lost");
    }
    return true;
}

void QtSerialPort::write(const QByteArray &bytes) {
    checkOpen();
    if (bytes.isEmpty())
        return;
    if (port_.write(bytes) != bytes.size())
        failIo("write refused");
    // 9600 8N1 moves about one byte a millisecond.
    QDeadlineTimer deadline(kWriteSlackMs + 2 * qint64(port_.bytesToWrite()));
    while (port_.isOpen() && port_.bytesToWrite() > 0) {
        const qint64 left = deadline.remainingTime();
        if (left <= 0 || !port_.waitForBytesWritten(int(left))) {
            if (!port_.isOpen())
                break;
            if (port_.bytesToWrite() > 0) {
                // Late bytes must not reach the meter after the caller gave up.
                port_.clear(QSerialPort::Output);
                failIo("write timed out");
            }
        }
    }
    if (!port_.isOpen())
        failIo("line lost");
}

void QtSerialPort::clearInput() {
    checkOpen();
    if (!port_.clear(QSerialPort::Input))
        failIo("cannot clear input");
}

void QtSerialPort::clearOutput() {
    checkOpen();
    if (!port_.clear(QSerialPort::Output))
        failIo("cannot clear output");
}

void QtSerialPort::onReadyRead() {
    // readyRead also comes from inside our own waits; the handler must only
    // ever run from the event loop, and once for a burst of signals.
    if (rxPending_)
        return;
    rxPending_ = true;
    QMetaObject::invokeMethod(
        &port_, [this] { deliverRx(); }, Qt::QueuedConnection);
}

void QtSerialPort::deliverRx() {
    rxPending_ = false;
    if (!port_.isOpen() || port_.bytesAvailable() <= 0)
        return;
    try {
        notifyRx();
    } catch (const PortError &) {
        // A port error is a silent abort of the handler, and must not unwind
        // through the event loop.
    }
}

void QtSerialPort::onError(QSerialPort::SerialPortError error) {
    if (configuring_ || !port_.isOpen() || !isLineFailure(error))
        return;
    if (error != QSerialPort::ResourceError && !lineIsDown(port_))
        return;
    // Closing stops the repeated error signals at once.
    port_.close();
}

} // namespace lx742
