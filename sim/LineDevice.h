#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace lx742::sim {

// Where a simulated device puts the bytes it sends towards the computer.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Queues bytes to leave the device at atMs (or after what is already
    // queued); the line paces them at the wire rate.
    virtual void send(const QByteArray &bytes, qint64 atMs) = 0;
};

// The device at the far end of a simulated serial line.
class LineDevice {
public:
    virtual ~LineDevice() = default;
    virtual void setSink(ByteSink *sink) = 0;
    // The computer's bytes have fully arrived at the device at atMs.
    virtual void received(const QByteArray &bytes, qint64 atMs) = 0;
    // Emits everything the device sends on its own up to nowMs (stream frames).
    virtual void advanceTo(qint64 nowMs) = 0;
    // The next moment the device will send on its own, or -1.
    virtual qint64 nextOutputAtMs() const = 0;
};

} // namespace lx742::sim
