#pragma once

#include "link/SerialPort.h"

#include <QSerialPort>

namespace lx742 {

// The system's serial port at 9600 8N1, DTR inactive, RTS active.
//
// The meter logic blocks the UI thread without running the event loop, while
// QSerialPort only moves bytes between the device and its buffers from the
// event loop or inside its own wait calls. So every call here moves the bytes
// itself: write() hands them to the device before returning, and the input
// side pulls in what the device holds before answering.
//
// A line failure (adapter pulled, far end of a pseudo-terminal closed) closes
// the port, so the caller sees a lost link instead of an endless error stream.
class QtSerialPort : public SerialPort {
public:
    // Upper bound for handing written bytes to the device, on top of their wire time.
    static constexpr int kWriteSlackMs = 1000;

    QtSerialPort();
    ~QtSerialPort() override;
    QtSerialPort(const QtSerialPort &) = delete;
    QtSerialPort &operator=(const QtSerialPort &) = delete;

    // A system location such as /dev/ttyUSB0 or /dev/pts/3.
    void setDeviceName(const QString &name) override;
    QString deviceName() const override { return name_; }
    // Takes the device for this port alone. Throws PortError: InUse when
    // another program holds it, PermissionDenied when the user may not use
    // it, OpenFailed otherwise. Opening an open port does nothing.
    void open() override;
    void close() override;
    bool isOpen() const override { return port_.isOpen(); }

    int bytesWaiting() override;
    QByteArray read(int count) override;
    bool waitForBytes(int count, int timeoutMs) override;
    void write(const QByteArray &bytes) override;
    void clearInput() override;
    void clearOutput() override;

private:
    void checkOpen() const;
    [[noreturn]] void failIo(const QString &what);
    void pullIn();
    void onReadyRead();
    void onError(QSerialPort::SerialPortError error);
    void deliverRx();

    QSerialPort port_;
    QString name_;
    bool configuring_ = false; // errors of the modem line settings are expected then
    bool rxPending_ = false;   // a queued receive notification has not run yet
};

} // namespace lx742
