#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

namespace lx742::test {

// Pins the process's time zone for one test and gives the old one back.
class PinnedTimeZone {
public:
    explicit PinnedTimeZone(const char *zone)
        : had_(qEnvironmentVariableIsSet("TZ")), old_(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~PinnedTimeZone() {
        if (had_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        tzset();
    }
    PinnedTimeZone(const PinnedTimeZone &) = delete;
    PinnedTimeZone &operator=(const PinnedTimeZone &) = delete;

private:
    bool had_;
    QByteArray old_;
};

} // namespace lx742::test
