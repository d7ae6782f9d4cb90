#include "SimulatedPort.h"

#include <algorithm>

namespace lx742::sim {

namespace {
qint64 ceilMs(qint64 micros) { return (micros + 999) / 1000; }
} // namespace

SimulatedPort::SimulatedPort(VirtualPlatform &platform, LineDevice *device, QString name)
    : platform_(platform), device_(device), name_(std::move(name)) {
    if (device_)
        device_->setSink(this);
    platform_.addSource(this);
}

SimulatedPort::~SimulatedPort() {
    platform_.removeSource(this);
    if (device_)
        device_->setSink(nullptr);
}

void SimulatedPort::open() {
    if (open_)
        return;
    if (openFailure_)
        throw PortError(*openFailure_, "cannot open " + name_);
    open_ = true;
    ++openCount_;
    failIo_ = false;
    // What the device sent while the port was closed is gone.
    catchUp();
    inbound_.erase(std::remove_if(inbound_.begin(), inbound_.end(),
                                  [&](const InFlight &b) { return b.arrivalMicros <= nowMicros(); }),
                   inbound_.end());
    notifiedMicros_ = nowMicros();
}

void SimulatedPort::close() { open_ = false; }

void SimulatedPort::checkUsable() const {
    if (!open_)
        throw PortError(PortError::Kind::NotOpen, name_ + " is not open");
    if (failIo_)
        throw PortError(PortError::Kind::IoError, name_ + " failed");
}

void SimulatedPort::catchUp() {
    if (device_)
        device_->advanceTo(platform_.tickMs());
}

int SimulatedPort::arrivedCount() const {
    const qint64 now = nowMicros();
    int n = 0;
    for (const InFlight &b : inbound_) {
        if (b.arrivalMicros > now)
            break;
        ++n;
    }
    return n;
}

int SimulatedPort::bytesWaiting() {
    checkUsable();
    catchUp();
    return arrivedCount();
}

QByteArray SimulatedPort::read(int count) {
    checkUsable();
    catchUp();
    const int n = std::min(count, arrivedCount());
    QByteArray out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        out.append(inbound_.front().byte);
        inbound_.pop_front();
    }
    return out;
}

bool SimulatedPort::waitForBytes(int count, int timeoutMs) {
    checkUsable();
    const qint64 deadline = platform_.tickMs() + std::max(0, timeoutMs);
    for (;;) {
        catchUp();
        if (arrivedCount() >= count)
            return true;
        const qint64 now = platform_.tickMs();
        if (now >= deadline)
            return false;
        qint64 next = deadline;
        if (int(inbound_.size()) >= count)
            next = std::min(next, ceilMs(inbound_[count - 1].arrivalMicros));
        if (device_ && device_->nextOutputAtMs() >= 0)
            next = std::min(next, std::max(now + 1, device_->nextOutputAtMs()));
        platform_.sleepMs(int(std::max<qint64>(1, next - now)));
    }
}

void SimulatedPort::write(const QByteArray &bytes) {
    checkUsable();
    catchUp();
    written_.append(bytes);
    const qint64 start = std::max(nowMicros(), outFreeMicros_);
    outFreeMicros_ = start + kByteMicros * bytes.size();
    if (device_)
        device_->received(bytes, ceilMs(outFreeMicros_));
}

void SimulatedPort::clearInput() {
    checkUsable();
    catchUp();
    const qint64 now = nowMicros();
    while (!inbound_.empty() && inbound_.front().arrivalMicros <= now)
        inbound_.pop_front();
}

void SimulatedPort::send(const QByteArray &bytes, qint64 atMs) {
    qint64 t = std::max(atMs * 1000, lineFreeMicros_);
    for (char c : bytes) {
        t += kByteMicros;
        inbound_.push_back({t, c});
    }
    lineFreeMicros_ = t;
}

qint64 SimulatedPort::nextEventAtMs() {
    qint64 next = -1;
    if (open_ && rxHandler()) {
        for (const InFlight &b : inbound_) {
            if (b.arrivalMicros > notifiedMicros_) {
                next = ceilMs(b.arrivalMicros);
                break;
            }
        }
    }
    if (device_) {
        const qint64 out = device_->nextOutputAtMs();
        if (out >= 0 && (next < 0 || out < next))
            next = std::max(out, platform_.tickMs());
    }
    return next;
}

void SimulatedPort::runEvent() {
    catchUp();
    if (!open_ || !rxHandler())
        return;
    const qint64 now = nowMicros();
    bool fresh = false;
    for (const InFlight &b : inbound_) {
        if (b.arrivalMicros > now)
            break;
        if (b.arrivalMicros > notifiedMicros_)
            fresh = true;
    }
    if (!fresh)
        return;
    notifiedMicros_ = now;
    notifyRx();
}

} // namespace lx742::sim
