#pragma once

#include "display/DecodedFrame.h"
#include "files/FileSave.h"
#include "session/MeterStart.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace lx742 {

// A frame of the meter as the monitor kept it.
struct KeptReading {
    enum class Kind { Live, Held, Recalled };
    DecodedFrame frame;
    QDateTime arrival; // wall clock, local time
    qint64 tickMs = 0; // monotonic
    Kind kind = Kind::Live;
    // The live level in dB; none for OVER, UNDER and held or recalled values.
    std::optional<double> level;
};

// Time without readings in the day file: its start, length and why.
struct MonitorGap {
    QDateTime start;
    qint64 lengthMs = 0;
    QString reason;
};

// What happens while the monitor runs. Every function does nothing unless
// overridden: a front end says what it wants in words, alarms and status
// take the readings.
class MonitorObserver {
public:
    virtual ~MonitorObserver() = default;
    // The meter answered on path; again when it had been there before.
    virtual void meterFound(const QString &path, bool again) {
        (void)path;
        (void)again;
    }
    // The meter that was there went away; it is looked for again.
    virtual void meterLost(const QString &path) { (void)path; }
    // The meter is not there (yet); told once until it is found, with the
    // wait between two looks.
    virtual void meterAbsent(const QString &path, const MeterStart &why, int retryMs) {
        (void)path;
        (void)why;
        (void)retryMs;
    }
    // Every reading, as it goes to its day file (or waits for space).
    virtual void readingKept(const KeptReading &reading) { (void)reading; }
    virtual void gapKept(const MonitorGap &gap) { (void)gap; }
    // Told once when writing fails, and once when it works again.
    virtual void writeFailed(SaveError error) { (void)error; }
    virtual void writeResumed() {}
    // The monitor stopped while readings still waited for the disk.
    virtual void readingsUnwritten(int count) { (void)count; }
    // Each pass of the loop, a few dozen times a second.
    virtual void tick(qint64 tickMs, const QDateTime &now) {
        (void)tickMs;
        (void)now;
    }
};

} // namespace lx742
