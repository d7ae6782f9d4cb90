/*
 * Carries bytes between a caller and simulated devices on the platform's virtual clock. What a
 * device sends reaches enqueue() through its endpoint and waits in inbound_, stamped with its
 * arrival time; written bytes go directly to the open device with the moment their last bit is
 * through. Devices emit only when asked, so the calls that look at or change the line run
 * catchUp() first and then count as arrived what is stamped up to now. The platform drives the
 * receive handler by polling nextEventAtMs() and calling runEvent().
 */
#include "SimulatedPort.h"

#include <algorithm>

namespace lx742::sim {

namespace {
// Rounds up, so that a clock set to the result has reached the byte: 1042 us gives 2 ms, since at
// 1 ms the byte is still on the way.
qint64 ceilMs(qint64 micros) {
    return (micros + 999) / 1000;
}
} // namespace

SimulatedPort::SimulatedPort(VirtualPlatform &platform, LineDevice *device, QString name)
    : platform_(platform), name_(std::move(name)) {
    addDevice(name_, device);
    platform_.addSource(this);
}

SimulatedPort::~SimulatedPort() {
    platform_.removeSource(this);
    close();
}

void SimulatedPort::addDevice(const QString &name, LineDevice *device) {
    auto endpoint = std::make_unique<Endpoint>();
    endpoint->port = this;
    endpoint->device = device;
    endpoints_[name] = std::move(endpoint);
}

void SimulatedPort::unplugDevice(const QString &name) {
    auto it = endpoints_.find(name);
    if (it == endpoints_.end())
        return;
    // Closing must come before the erase: close() still uses the endpoint through active_, which
    // would otherwise point at a destroyed object.
    if (active_ == it->second.get())
        close();
    endpoints_.erase(it);
}

void SimulatedPort::failOpen(std::optional<PortError::Kind> kind, const QString &name) {
    // An empty name means the current one, an unknown name is ignored, and an empty kind lets the
    // device open again.
    auto it = endpoints_.find(name.isEmpty() ? name_ : name);
    if (it != endpoints_.end())
        it->second->openFailure = kind;
}

void SimulatedPort::Endpoint::send(const QByteArray &bytes, qint64 atMs) {
    // A device that is not on the open line talks to nobody.
    if (port->open_ && port->active_ == this)
        port->enqueue(bytes, atMs);
}

void SimulatedPort::open() {
    if (open_)
        return;
    ++openAttempts_;
    auto it = endpoints_.find(name_);
    if (it == endpoints_.end())
        throw PortError(PortError::Kind::OpenFailed, "no such device " + name_);
    if (it->second->openFailure)
        throw PortError(*it->second->openFailure, "cannot open " + name_);
    active_ = it->second.get();
    // The device talks to whichever port has it open, as a second port on
    // the same device does after the first one let go of it.
    if (active_->device)
        active_->device->setSink(active_);
    inbound_.clear();
    open_ = true;
    ++openCount_;
    failIo_ = false;
    // Only bytes arriving after this moment are announced to the handler. catchUp() has to follow
    // the assignments above, because send() drops everything while the port is not open on that
    // endpoint.
    notifiedMicros_ = nowMicros();
    catchUp();
}

// Only an open port detaches the sink, so closing again, or destroying a closed port, leaves alone
// a sink that another port has set on the device since.
void SimulatedPort::close() {
    // What was on the way is lost with the line.
    if (open_ && active_ && active_->device)
        active_->device->setSink(nullptr);
    open_ = false;
    active_ = nullptr;
    inbound_.clear();
}

void SimulatedPort::checkUsable() const {
    if (!open_)
        throw PortError(PortError::Kind::NotOpen, name_ + " is not open");
    if (failIo_)
        throw PortError(PortError::Kind::IoError, name_ + " failed");
}

// Devices on other names advance too, though send() drops their bytes. observedMicros_ moves only
// after the devices have emitted, because enqueue() must judge a late transmission by what the
// computer had seen before this call.
void SimulatedPort::catchUp() {
    for (auto &[name, endpoint] : endpoints_)
        if (endpoint->device)
            endpoint->device->advanceTo(platform_.tickMs());
    observedMicros_ = std::max(observedMicros_, nowMicros());
}

int SimulatedPort::arrivedCount() const {
    const qint64 now = nowMicros();
    int n = 0;
    // enqueue() keeps arrival times ascending, so the first byte still on the way ends the count.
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

// Sleeps from one moment of possible change to the next instead of every millisecond. Arrivals are
// checked before the deadline, so a byte arriving exactly then still counts, and a timeout of 0 or
// less looks once.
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
        // Here count is at least 1, as a smaller one has already returned true. Three bytes sent
        // at 0 arrive at 1042, 2084 and 3126 us, so a wait for all three wakes at 4 ms.
        if (int(inbound_.size()) >= count)
            next = std::min(next, ceilMs(inbound_[count - 1].arrivalMicros));
        // The device may have more to send before that. An output already overdue is taken as now
        // + 1, so the loop keeps moving the clock.
        if (active_ && active_->device && active_->device->nextOutputAtMs() >= 0)
            next = std::min(next, std::max(now + 1, active_->device->nextOutputAtMs()));
        platform_.sleepMs(int(std::max<qint64>(1, next - now)));
    }
}

void SimulatedPort::write(const QByteArray &bytes) {
    checkUsable();
    catchUp();
    written_.append(bytes);
    // Writes queue behind each other without blocking the caller. Five bytes written at 10 ms on a
    // free line end at 15210 us, and the device is given 16 ms as their time.
    const qint64 start = std::max(nowMicros(), outFreeMicros_);
    outFreeMicros_ = start + kByteMicros * bytes.size();
    if (active_->device)
        active_->device->received(bytes, ceilMs(outFreeMicros_));
}

void SimulatedPort::clearInput() {
    checkUsable();
    catchUp();
    const qint64 now = nowMicros();
    // Bytes still on the way are kept and arrive later.
    while (!inbound_.empty() && inbound_.front().arrivalMicros <= now)
        inbound_.pop_front();
}

void SimulatedPort::enqueue(const QByteArray &bytes, qint64 atMs) {
    // Devices emit lazily, so a transmission may be queued after a later one:
    // it goes before every later transmission that the computer has not yet
    // seen arriving, and those move back, as on a real line where the device
    // sends in time order.
    const qint64 sent = atMs * 1000;
    // Steps back over whole transmissions, so that one is never split. It stops at one whose first
    // byte has been seen, or which was sent no later than this one; equal times therefore keep
    // their call order.
    std::size_t pos = inbound_.size();
    while (pos > 0) {
        const int id = inbound_[pos - 1].transmission;
        std::size_t first = pos - 1;
        while (first > 0 && inbound_[first - 1].transmission == id)
            --first;
        const bool unstarted = inbound_[first].arrivalMicros > observedMicros_;
        if (!(unstarted && inbound_[first].sentMicros > sent))
            break;
        pos = first;
    }
    const int id = ++transmissions_;
    std::deque<InFlight> added;
    for (char c : bytes)
        added.push_back({0, sent, id, c});
    inbound_.insert(inbound_.begin() + std::ptrdiff_t(pos), added.begin(), added.end());
    // Restamps the new bytes and all behind them. With one byte sent at 30 ms waiting to arrive at
    // 31042 us, two late bytes sent at 29 ms get 30042 and 31084, and the waiting one moves to
    // 32126.
    for (std::size_t i = pos; i < inbound_.size(); ++i) {
        const qint64 lineFree = i > 0 ? inbound_[i - 1].arrivalMicros : 0;
        inbound_[i].arrivalMicros = std::max(lineFree, inbound_[i].sentMicros) + kByteMicros;
    }
}

qint64 SimulatedPort::nextEventAtMs() {
    qint64 next = -1;
    if (open_ && rxHandler()) {
        // Bytes already announced but left unread do not wake the handler again.
        for (const InFlight &b : inbound_) {
            if (b.arrivalMicros > notifiedMicros_) {
                next = ceilMs(b.arrivalMicros);
                break;
            }
        }
    }
    // Device output is an event as well: its bytes have no arrival time until catchUp() in
    // runEvent() makes the device emit them. Overdue output is reported as now.
    for (auto &[name, endpoint] : endpoints_) {
        const qint64 out = endpoint->device ? endpoint->device->nextOutputAtMs() : -1;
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
    // One notification covers all bytes arrived so far. It is recorded before the handler runs, so
    // that an exception from it does not get the same bytes announced twice.
    notifiedMicros_ = now;
    notifyRx();
}

} // namespace lx742::sim
