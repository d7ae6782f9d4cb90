/*
 * Runs the master side of a pseudo-terminal with POSIX calls. master_ doubles as the state: it is
 * -1 until the setup has succeeded and again after hangUp(), and then sending does nothing and
 * receiving returns no bytes.
 */
#include "PseudoTerminal.h"

#include <QElapsedTimer>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal() {
    const int fd = posix_openpt(O_RDWR | O_NOCTTY);
    if (fd < 0)
        return;
    if (grantpt(fd) != 0 || unlockpt(fd) != 0) {
        ::close(fd);
        return;
    }
    termios tio{};
    if (tcgetattr(fd, &tio) == 0) {
        // Without raw mode the terminal would echo what the test sends and could translate line
        // ends.
        cfmakeraw(&tio);
        tcsetattr(fd, TCSANOW, &tio);
    }
    slavePath_ = QString::fromLocal8Bit(ptsname(fd));
    master_ = fd;
}

PseudoTerminal::~PseudoTerminal() {
    hangUp();
}

void PseudoTerminal::send(const QByteArray &bytes) {
    if (master_ >= 0)
        (void)!::write(master_, bytes.constData(), size_t(bytes.size()));
}

QByteArray PseudoTerminal::receive(int count, int timeoutMs) {
    QByteArray got;
    QElapsedTimer timer;
    timer.start();
    while (master_ >= 0 && got.size() < count) {
        // The limit covers the whole call: of 300 ms, a first chunk after 120 leaves 180 for the
        // next poll.
        const qint64 left = timeoutMs - timer.elapsed();
        if (left <= 0)
            break;
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, int(left)) <= 0)
            break;
        char buf[256];
        // May take more than was asked for, so the result can be longer than count.
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0)
            break;
        got.append(buf, int(n));
    }
    return got;
}

void PseudoTerminal::hangUp() {
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
}

bool PseudoTerminal::lineSettings(termios *out) const {
    // On Linux the master's attributes are those of the slave.
    return master_ >= 0 && tcgetattr(master_, out) == 0;
}

double cpuMs() {
    return double(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
}
