/*
 * Rounds a sample count times its rate to the nearest second and splits seconds into clock text;
 * hours run on past 24, so 90061 gives 25:01:01.
 */
#include "RecordingPeriod.h"

#include <cmath>

namespace lx742 {

qint64 recordingSeconds(qint64 count, double rate) {
    return qint64(std::floor(double(count) * rate + 0.5));
}

QString paddedPeriodText(qint64 seconds) {
    return QString("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds % 3600 / 60, 2, 10, QChar('0'))
        .arg(seconds % 60, 2, 10, QChar('0'));
}

QString plainPeriodText(qint64 seconds) {
    return QString("%1:%2:%3").arg(seconds / 3600).arg(seconds % 3600 / 60).arg(seconds % 60);
}

} // namespace lx742
