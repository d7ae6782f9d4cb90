#include "ProtocolTrace.h"

#include <QDateTime>
#include <QFileDevice>
#include <QIODevice>

namespace lx742 {

namespace {

const char *kindName(PortError::Kind kind) {
    switch (kind) {
    case PortError::Kind::OpenFailed:
        return "OpenFailed";
    case PortError::Kind::PermissionDenied:
        return "PermissionDenied";
    case PortError::Kind::InUse:
        return "InUse";
    case PortError::Kind::NotOpen:
        return "NotOpen";
    case PortError::Kind::IoError:
        return "IoError";
    }
    return "?";
}

} // namespace

ProtocolTrace::ProtocolTrace(std::unique_ptr<SerialPort> inner, QIODevice *log)
    : inner_(std::move(inner)), log_(log) {
    start();
}

ProtocolTrace::ProtocolTrace(std::unique_ptr<SerialPort> inner, const QString &logPath)
    : inner_(std::move(inner)), file_(logPath) {
    if (file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        log_ = &file_;
    start();
}

ProtocolTrace::~ProtocolTrace() {
    // The inner port is destroyed after this body; nothing may call into the trace by then.
    inner_->setRxHandler(nullptr);
}

void ProtocolTrace::start() {
    clock_.start();
    if (log_) {
        // The device is named by each OPEN line: the program tries several.
        const QString head = "# LX742 serial trace, started " +
                             QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + "\n";
        log_->write(head.toUtf8());
    }
    rxHandlerChanged();
}

bool ProtocolTrace::isLogging() const {
    return log_ && log_->isOpen() && log_->isWritable();
}

void ProtocolTrace::log(const char *tag, const QString &text) {
    if (!log_)
        return;
    const QString line = QStringLiteral("%1 %2 %3\n")
                             .arg(clock_.elapsed(), 10)
                             .arg(QLatin1String(tag), -5)
                             .arg(text);
    log_->write(line.toUtf8());
    // Flushed line by line so that the trace survives a crash of the program.
    if (auto *file = qobject_cast<QFileDevice *>(log_))
        file->flush();
}

void ProtocolTrace::logBytes(const char *tag, const QByteArray &bytes, const char *note) {
    if (bytes.isEmpty())
        return;
    QString text = QString::fromLatin1(bytes.toHex(' ').toUpper());
    if (note)
        text += QLatin1String("  ") + QLatin1String(note);
    log(tag, text);
}

template <typename F> decltype(auto) ProtocolTrace::forward(F &&call) {
    try {
        return call();
    } catch (const PortError &e) {
        log("ERROR", QStringLiteral("%1: %2").arg(QLatin1String(kindName(e.kind)),
                                                  QString::fromStdString(e.what())));
        throw;
    }
}

void ProtocolTrace::open() {
    const bool wasOpen = inner_->isOpen();
    forward([&] { inner_->open(); });
    if (!wasOpen)
        log("OPEN", inner_->deviceName());
}

void ProtocolTrace::close() {
    const bool wasOpen = inner_->isOpen();
    inner_->close();
    if (wasOpen)
        log("CLOSE", inner_->deviceName());
}

int ProtocolTrace::bytesWaiting() {
    // Polled often; the bytes are logged when they are read.
    return forward([&] { return inner_->bytesWaiting(); });
}

QByteArray ProtocolTrace::read(int count) {
    QByteArray bytes = forward([&] { return inner_->read(count); });
    logBytes("RX", bytes);
    return bytes;
}

bool ProtocolTrace::waitForBytes(int count, int timeoutMs) {
    const bool arrived = forward([&] { return inner_->waitForBytes(count, timeoutMs); });
    if (!arrived)
        log("WAIT", QStringLiteral("%1 bytes in %2 ms: timed out").arg(count).arg(timeoutMs));
    return arrived;
}

void ProtocolTrace::write(const QByteArray &bytes) {
    // Logged first, so that a failed write still shows what was meant to go out.
    logBytes("TX", bytes);
    forward([&] { inner_->write(bytes); });
}

void ProtocolTrace::clearInput() {
    forward([&] {
        // Taking the waiting bytes before the clear has the same effect and
        // shows in the log what the clear threw away.
        const int waiting = inner_->bytesWaiting();
        if (waiting > 0)
            logBytes("RX", inner_->read(waiting), "(cleared)");
        inner_->clearInput();
    });
    log("CLEAR", QStringLiteral("input"));
}

void ProtocolTrace::clearOutput() {
    forward([&] { inner_->clearOutput(); });
    log("CLEAR", QStringLiteral("output"));
}

void ProtocolTrace::rxHandlerChanged() {
    // The inner port carries a handler only while the trace has one, so that
    // it notifies exactly as it would without the trace.
    if (rxHandler())
        inner_->setRxHandler([this] { notifyRx(); });
    else
        inner_->setRxHandler(nullptr);
}

} // namespace lx742
