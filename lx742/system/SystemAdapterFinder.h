#pragma once

#include "link/AdapterFinder.h"

namespace lx742 {

// Adapters by the names the system keeps for them whatever device name they
// get: the links in /dev/serial/by-id (made from the maker's serial number),
// else their USB vendor, product and serial number.
class SystemAdapterFinder : public AdapterFinder {
public:
    explicit SystemAdapterFinder(QString byIdFolder = "/dev/serial/by-id");
    QString identify(const QString &path) override;
    QString locate(const QString &identity) override;

private:
    QString byIdFolder_;
};

} // namespace lx742
