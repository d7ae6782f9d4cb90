#pragma once

#include "link/SerialPort.h"

#include <QElapsedTimer>
#include <QFile>
#include <memory>

class QIODevice;

namespace lx742 {

// A port that forwards every call to an inner port and writes what crosses it
// to a log, one line per event: milliseconds since the trace began, a tag and
// the details.
//
//       1234 TX    02 4B 00 00 00 00 00 03
//       1240 RX    30 37 34 32
//
// Tags: OPEN, CLOSE, TX, RX (bytes taken by read, or dropped by a clear of the
// input, then marked "(cleared)"), CLEAR, WAIT (a wait for bytes that timed
// out) and ERROR (a PortError, which is passed on unchanged).
//
// The receive handler set on the trace runs when the inner port notifies; the
// trace owns the inner port's handler, so set handlers on the trace only.
class ProtocolTrace : public SerialPort {
public:
    // Logs to a device that stays the caller's and is open for writing.
    ProtocolTrace(std::unique_ptr<SerialPort> inner, QIODevice *log);
    // Logs to the file at logPath, replacing it. If it cannot be written the
    // trace still forwards every call; isLogging() tells.
    ProtocolTrace(std::unique_ptr<SerialPort> inner, const QString &logPath);
    ~ProtocolTrace() override;
    ProtocolTrace(const ProtocolTrace &) = delete;
    ProtocolTrace &operator=(const ProtocolTrace &) = delete;

    bool isLogging() const;
    SerialPort &inner() { return *inner_; }

    void setDeviceName(const QString &name) override { inner_->setDeviceName(name); }
    QString deviceName() const override { return inner_->deviceName(); }
    void open() override;
    void close() override;
    bool isOpen() const override { return inner_->isOpen(); }
    int bytesWaiting() override;
    QByteArray read(int count) override;
    bool waitForBytes(int count, int timeoutMs) override;
    void write(const QByteArray &bytes) override;
    void clearInput() override;
    void clearOutput() override;

protected:
    void rxHandlerChanged() override;

private:
    void start();
    void log(const char *tag, const QString &text);
    void logBytes(const char *tag, const QByteArray &bytes, const char *note = nullptr);
    template <typename F> decltype(auto) forward(F &&call);

    std::unique_ptr<SerialPort> inner_;
    QFile file_;
    QIODevice *log_ = nullptr;
    QElapsedTimer clock_;
};

} // namespace lx742
