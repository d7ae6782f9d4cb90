#pragma once

#include "LineDevice.h"

#include <QString>
#include <deque>
#include <functional>

namespace lx742::sim {

// A Linux pseudo-terminal whose master side is a simulated device, on real
// time. The host opens the slave side (slavePath()) as its serial port.
// Output is paced at the wire rate of 9600 8N1. While no one holds the
// slave open, output is dropped and the line waits without spinning.
class PtyLine : public ByteSink {
public:
    static constexpr qint64 kByteMicros = 1042;

    // Throws std::runtime_error when no pseudo-terminal can be had.
    PtyLine();
    ~PtyLine() override;
    PtyLine(const PtyLine &) = delete;
    PtyLine &operator=(const PtyLine &) = delete;

    QString slavePath() const { return slavePath_; }
    // Milliseconds since the line was created: the device's time base.
    qint64 nowMs() const { return nowMicros() / 1000; }
    bool hostPresent() const { return hostPresent_; }
    // Called when the host opens (true) or closes (false) the slave side.
    void setHostHandler(std::function<void(bool)> handler) { hostHandler_ = std::move(handler); }

    // ByteSink.
    void send(const QByteArray &bytes, qint64 atMs) override;

    // Moves the device to now, writes what is due, and waits (at most
    // maxWaitMs) for the host's bytes or the next thing to do.
    void serve(LineDevice &device, int maxWaitMs = 200);

private:
    struct OutByte {
        qint64 dueMicros;
        char byte;
    };
    qint64 nowMicros() const;
    void flushDue();
    void setHostPresent(bool present);
    void readHost(LineDevice &device);

    int master_ = -1;
    QString slavePath_;
    qint64 startMicros_ = 0;
    bool hostPresent_ = false;
    std::function<void(bool)> hostHandler_;
    std::deque<OutByte> out_;
    qint64 lineFreeMicros_ = 0;
};

} // namespace lx742::sim
