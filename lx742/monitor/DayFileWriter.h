#pragma once

#include "AppendedLines.h"
#include "MinuteSummary.h"
#include "MonitorObserver.h"
#include "WaitingLines.h"
#include "display/DecodedFrame.h"
#include "files/FileSave.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace lx742 {

// Keeps every reading in one file per local day, FOLDER/YYYY-MM-DD.csv
// (lines: DayFileLines), and the figures of each minute of live readings in
// FOLDER/YYYY-MM-DD-minutes.csv (MinuteFileLines). Each line goes to the
// system as it arrives, so that a killed program loses nothing it was told;
// the files are synced to the disk every few seconds. A file that ends in
// the middle of a line (a crash, a partial write) is cut back to its last
// whole line before it is continued. Pauses between readings are written as
// gaps and steps of the wall clock as lines that say so; the lines keep the
// order the readings arrived in.
//
// Lines that cannot be written (a full disk) wait in memory, in order, and
// are tried again every second; while they wait, new lines wait behind them.
// Once kWaitingReadings readings wait, further readings are not kept, and the
// first reading kept again follows a gap ("no space") over those.
class DayFileWriter {
public:
    // Readings further apart than this (two missed frames) leave a gap.
    static constexpr qint64 kGapMs = 1500;
    // A wall clock that moved this much more or less than the tick count stepped.
    static constexpr qint64 kClockStepMs = 2000;
    // Two hours at two readings a second, about a megabyte.
    static constexpr int kWaitingReadings = 2 * 3600 * 2;
    static constexpr qint64 kRetryMs = 1000;

    DayFileWriter(const QString &folder, int syncEverySeconds);
    ~DayFileWriter();
    DayFileWriter(const DayFileWriter &) = delete;
    DayFileWriter &operator=(const DayFileWriter &) = delete;

    // A decoded frame with its arrival on the wall clock (local time) and
    // on the monotonic tick count. False when it could not be kept: too many
    // readings wait for the disk already.
    bool addReading(const DecodedFrame &frame, const QDateTime &arrival, qint64 tickMs);
    // Told each gap as it is written (or set to wait).
    void setGapListener(std::function<void(const MonitorGap &)> listener) {
        gapListener_ = std::move(listener);
    }
    // Told the reason when writing fails, and None once every waiting line
    // is written; not told again meanwhile.
    void setWriteListener(std::function<void(SaveError)> listener) {
        writeListener_ = std::move(listener);
    }
    // The meter went away: the gap that the next reading closes says so.
    void noteMeterAway() { meterAway_ = true; }
    // Writes waiting lines and the last minute's figures, and syncs the
    // files when it is due; call it often.
    void poll(qint64 tickMs);
    // The end of monitoring: the last minute, the gap since the last reading,
    // if any, a last try at what waits, and a sync. The readings that still
    // could not be written.
    int finish(const QDateTime &now, qint64 tickMs);

    // The reason of the last failed write; None while all went well.
    SaveError error() const { return error_; }
    int waitingReadings() const { return waiting_.readings(); }
    QString dayFilePath(const QDate &day) const;
    QString minuteFilePath(const QDate &day) const;

private:
    void put(AppendedLines &file, const QString &path, const QByteArray &line,
             bool reading = false);
    bool write(AppendedLines &file, const QString &path, const QByteArray &lines);
    void writeWaiting();
    void writeGapUntil(const QDate &day, qint64 tickMs);
    void writeMinute(const std::optional<MinuteFigures> &minute);

    QString folder_;
    qint64 syncEveryMs_;
    AppendedLines dayFile_;
    AppendedLines minuteFile_;
    WaitingLines waiting_;
    MinuteSummary minutes_;
    bool dirty_ = false;
    qint64 lastSyncTickMs_ = 0;
    qint64 lastTryTickMs_ = 0;
    qint64 tickMs_ = 0; // the latest the writer was told
    SaveError error_ = SaveError::None;
    bool failing_ = false;
    bool meterAway_ = false;
    bool overflowed_ = false; // readings were not kept since the last one kept
    struct Last {
        QDateTime arrival;
        qint64 tickMs;
    };
    std::optional<Last> last_; // the last reading kept
    std::function<void(const MonitorGap &)> gapListener_;
    std::function<void(SaveError)> writeListener_;
};

} // namespace lx742
