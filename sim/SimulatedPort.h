#pragma once

#include "LineDevice.h"
#include "VirtualPlatform.h"
#include "link/SerialPort.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>

namespace lx742::sim {

// A serial port on virtual time with simulated devices at the far end, one per
// device name (a machine with several ports). Bytes in both directions take the
// wire time of 9600 8N1 (10 bits, about 1.04 ms a byte). Faults of the port
// itself (refusing to open, failing every call) can be injected; faults of the
// device belong to the device. A name without a device cannot be opened.
class SimulatedPort : public SerialPort, private VirtualPlatform::EventSource {
public:
    static constexpr qint64 kByteMicros = 1042;

    SimulatedPort(VirtualPlatform &platform, LineDevice *device, QString name = "/dev/ttySIM0");
    // Puts a device behind another name (nullptr: a port with nothing attached).
    void addDevice(const QString &name, LineDevice *device);
    // The device goes away, as a pulled adapter does: the port closes itself
    // if it had it open, and the name cannot be opened until addDevice again.
    void unplugDevice(const QString &name);
    ~SimulatedPort() override;

    void setDeviceName(const QString &name) override { name_ = name; }
    QString deviceName() const override { return name_; }
    void open() override;
    void close() override;
    bool isOpen() const override { return open_; }
    int bytesWaiting() override;
    QByteArray read(int count) override;
    bool waitForBytes(int count, int timeoutMs) override;
    void write(const QByteArray &bytes) override;
    void clearInput() override;
    void clearOutput() override {}

    // Fault injection. Opening the named device (default: the current name) fails.
    void failOpen(std::optional<PortError::Kind> kind, const QString &name = QString());
    // Every later call on the open port throws, as when the adapter is pulled.
    void failIo(bool fail) { failIo_ = fail; }

    // Everything the computer wrote, in order, for tests to inspect.
    const QByteArray &written() const { return written_; }
    void clearWritten() { written_.clear(); }
    int openCount() const { return openCount_; }
    // Calls of open() on a closed port, whether they succeeded or not.
    int openAttempts() const { return openAttempts_; }

private:
    struct Endpoint : ByteSink {
        SimulatedPort *port = nullptr;
        LineDevice *device = nullptr;
        std::optional<PortError::Kind> openFailure;
        void send(const QByteArray &bytes, qint64 atMs) override;
    };
    struct InFlight {
        qint64 arrivalMicros;
        qint64 sentMicros; // when the device began sending the transmission
        int transmission;  // bytes of one send() share it
        char byte;
    };
    qint64 nowMicros() const { return platform_.tickMs() * 1000; }
    void checkUsable() const;
    void enqueue(const QByteArray &bytes, qint64 atMs);
    void catchUp();
    int arrivedCount() const;
    qint64 nextEventAtMs() override;
    void runEvent() override;

    VirtualPlatform &platform_;
    std::map<QString, std::unique_ptr<Endpoint>> endpoints_;
    Endpoint *active_ = nullptr; // the open device's endpoint
    QString name_;
    bool open_ = false;
    bool failIo_ = false;
    std::deque<InFlight> inbound_;
    int transmissions_ = 0;
    qint64 observedMicros_ = 0;  // the computer has seen the line up to here
    qint64 outFreeMicros_ = 0;   // when the computer's side of the line is free again
    qint64 notifiedMicros_ = -1; // arrival time of the last byte the handler was told of
    QByteArray written_;
    int openCount_ = 0;
    int openAttempts_ = 0;
};

} // namespace lx742::sim
