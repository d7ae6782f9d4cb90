#pragma once

#include <QString>

namespace lx742 {

// Finds a USB serial adapter again after it was pulled: the system may give
// it another device name when it comes back (/dev/ttyUSB1 for /dev/ttyUSB0).
class AdapterFinder {
public:
    virtual ~AdapterFinder() = default;
    // What tells the adapter behind a device path apart from every other
    // one; empty when nothing does (a pseudo-terminal, a built-in port).
    virtual QString identify(const QString &path) = 0;
    // The device path of that adapter now; empty while it is away.
    virtual QString locate(const QString &identity) = 0;
};

} // namespace lx742
