#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <stdexcept>

namespace lx742 {

// A failure of the port (open, read, write, or use while closed). It aborts the
// operation that met it silently: the handler that started the operation
// catches it and no message is shown to the user.
class PortError : public std::runtime_error {
public:
    // InUse: another program holds the device open.
    enum class Kind { OpenFailed, PermissionDenied, InUse, NotOpen, IoError };
    PortError(Kind kind, const QString &what)
        : std::runtime_error(what.toStdString()), kind(kind) {}
    const Kind kind;
};

// The serial line to the meter, 9600 8N1. Implementations: the system's
// serial port, the simulated meter's line, and the protocol trace wrapper.
class SerialPort {
public:
    using RxHandler = std::function<void()>;
    virtual ~SerialPort() = default;

    virtual void setDeviceName(const QString &name) = 0;
    virtual QString deviceName() const = 0;
    // Throws PortError when the device cannot be opened.
    virtual void open() = 0;
    // Closing a closed port does nothing; never throws.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // The operations below throw PortError on a closed port or a line failure.
    // Bytes received by the device so far, including during blocking waits.
    virtual int bytesWaiting() = 0;
    // Takes up to count waiting bytes without blocking.
    virtual QByteArray read(int count) = 0;
    // Blocks until count bytes are waiting or timeoutMs has passed; true when they are.
    virtual bool waitForBytes(int count, int timeoutMs) = 0;
    // The bytes are on the wire when this returns.
    virtual void write(const QByteArray &bytes) = 0;
    virtual void clearInput() = 0;
    virtual void clearOutput() = 0;

    // The receive handler runs from the event loop when new bytes have arrived,
    // never from inside one of the calls above.
    void setRxHandler(RxHandler handler) {
        rxHandler_ = std::move(handler);
        rxHandlerChanged();
    }
    const RxHandler &rxHandler() const { return rxHandler_; }

protected:
    // Lets a wrapper attach or detach its inner port's handler along with its own.
    virtual void rxHandlerChanged() {}
    void notifyRx() {
        if (rxHandler_) {
            RxHandler keep = rxHandler_; // the handler may detach itself
            keep();
        }
    }

private:
    RxHandler rxHandler_;
};

} // namespace lx742
