#pragma once

#include "display/DecodedFrame.h"
#include "MonitorObserver.h"
#include "files/FileSave.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace lx742 {

// Keeps every reading in one file per local day, FOLDER/YYYY-MM-DD.csv
// (lines: DayFileLines). Each line goes to the system as it arrives, so that
// a killed program loses nothing it was told; the file is synced to the disk
// every few seconds. A day file that ends in the middle of a line (a crash,
// a partial write) is cut back to its last whole line before it is continued.
// Pauses between readings are written as gaps and steps of the wall clock as
// lines that say so; the lines keep the order the readings arrived in.
class DayFileWriter {
public:
    // Readings further apart than this (two missed frames) leave a gap.
    static constexpr qint64 kGapMs = 1500;
    // A wall clock that moved this much more or less than the tick count stepped.
    static constexpr qint64 kClockStepMs = 2000;

    DayFileWriter(const QString &folder, int syncEverySeconds);
    ~DayFileWriter();
    DayFileWriter(const DayFileWriter &) = delete;
    DayFileWriter &operator=(const DayFileWriter &) = delete;

    // A decoded frame with its arrival on the wall clock (local time) and
    // on the monotonic tick count. False when it could not be written.
    bool addReading(const DecodedFrame &frame, const QDateTime &arrival, qint64 tickMs);
    // Told each gap as it is written.
    void setGapListener(std::function<void(const MonitorGap &)> listener) {
        gapListener_ = std::move(listener);
    }
    // The meter went away: the gap that the next reading closes says so.
    void noteMeterAway() { meterAway_ = true; }
    // Syncs the day file when it is due; call it often.
    void poll(qint64 tickMs);
    // The end of monitoring: the gap since the last reading, if any, and a sync.
    void finish(const QDateTime &now, qint64 tickMs);

    // The reason of the last failed write; None while all went well.
    SaveError error() const { return error_; }
    QString dayFilePath(const QDate &day) const;

private:
    bool append(const QDate &day, const QByteArray &line);
    bool openDay(const QDate &day);
    void closeDay();
    bool writeAll(const QByteArray &bytes);
    void fail(int errorNumber);
    void writeGapUntil(const QDate &day, qint64 tickMs);

    QString folder_;
    qint64 syncEveryMs_;
    int fd_ = -1;
    QDate day_;
    qint64 wholeSize_ = 0; // bytes of whole lines in the open file
    bool dirty_ = false;
    qint64 lastSyncTickMs_ = 0;
    SaveError error_ = SaveError::None;
    bool meterAway_ = false;
    struct Last {
        QDateTime arrival;
        qint64 tickMs;
    };
    std::optional<Last> last_;
    std::function<void(const MonitorGap &)> gapListener_;
};

} // namespace lx742
