#include "PtyLine.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace lx742::sim {

namespace {
// How often a line without a host looks again whether one has come.
constexpr int kNoHostPollMs = 50;

qint64 monotonicMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

PtyLine::PtyLine() : startMicros_(monotonicMicros()) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        throw std::runtime_error("cannot open a pseudo-terminal");
    const char *name = ptsname(master_);
    if (!name)
        throw std::runtime_error("cannot name the pseudo-terminal");
    slavePath_ = QString::fromLocal8Bit(name);
    // Opening and closing the slave once puts the master into the hung-up
    // state, so "no host yet" looks like "host gone" and is seen by poll.
    const int slave = ::open(name, O_RDWR | O_NOCTTY);
    if (slave >= 0)
        ::close(slave);
    // Raw bytes both ways, whatever the host sets up (or not).
    termios tio{};
    if (tcgetattr(master_, &tio) == 0) {
        cfmakeraw(&tio);
        cfsetispeed(&tio, B9600);
        cfsetospeed(&tio, B9600);
        tcsetattr(master_, TCSANOW, &tio);
    }
}

PtyLine::~PtyLine() {
    if (master_ >= 0)
        ::close(master_);
}

qint64 PtyLine::nowMicros() const {
    return monotonicMicros() - startMicros_;
}

void PtyLine::send(const QByteArray &bytes, qint64 atMs) {
    if (!hostPresent_)
        return; // nobody listens: the bytes are lost on the wire
    qint64 t = std::max(atMs * 1000, lineFreeMicros_);
    for (char c : bytes) {
        t += kByteMicros;
        out_.push_back({t, c});
    }
    lineFreeMicros_ = t;
}

void PtyLine::flushDue() {
    const qint64 now = nowMicros();
    QByteArray due;
    for (const OutByte &b : out_) {
        if (b.dueMicros > now)
            break;
        due.append(b.byte);
    }
    if (due.isEmpty())
        return;
    // What the host does not take in is lost, as on a wire without flow control.
    [[maybe_unused]] const ssize_t written = ::write(master_, due.constData(), size_t(due.size()));
    out_.erase(out_.begin(), out_.begin() + due.size());
}

void PtyLine::setHostPresent(bool present) {
    if (present == hostPresent_)
        return;
    hostPresent_ = present;
    if (!present)
        out_.clear();
    if (hostHandler_)
        hostHandler_(present);
}

void PtyLine::readHost(LineDevice &device) {
    char buf[256];
    for (;;) {
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0) {
            setHostPresent(true);
            device.received(QByteArray(buf, int(n)), nowMs());
            continue;
        }
        if (n < 0 && errno == EIO)
            setHostPresent(false); // the slave side is closed
        return;
    }
}

void PtyLine::serve(LineDevice &device, int maxWaitMs) {
    device.advanceTo(nowMs());
    flushDue();

    qint64 wakeMicros = nowMicros() + qint64(maxWaitMs) * 1000;
    const qint64 deviceNext = device.nextOutputAtMs();
    if (deviceNext >= 0)
        wakeMicros = std::min(wakeMicros, deviceNext * 1000);
    if (!out_.empty())
        wakeMicros = std::min(wakeMicros, out_.front().dueMicros);
    const int timeoutMs =
        int(std::clamp<qint64>((wakeMicros - nowMicros() + 999) / 1000, 0, maxWaitMs));

    pollfd pfd{master_, POLLIN, 0};
    if (::poll(&pfd, 1, timeoutMs) < 0)
        return; // a signal: the caller looks at its flags
    if (pfd.revents & POLLHUP) {
        // No slave open: poll would report this at once forever, so sleep.
        setHostPresent(false);
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::clamp(timeoutMs, 1, kNoHostPollMs)));
        return;
    }
    setHostPresent(true);
    if (pfd.revents & POLLIN)
        readHost(device);
}

} // namespace lx742::sim
