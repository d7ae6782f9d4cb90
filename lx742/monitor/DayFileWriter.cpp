/*
 * Turns the stream of readings into lines of a day file and a minute file, with gaps and clock
 * steps put ahead of the reading that reveals them. Every line goes through put(), which writes it
 * at once or, when that fails or others wait already, queues it in waiting_. Gaps and clock steps
 * are measured against last_, the last reading kept. poll() has to be called regularly, since only
 * it retries waiting lines while monitoring runs.
 */
#include "DayFileWriter.h"

#include "DayFileLines.h"
#include "MinuteFileLines.h"

#include <QDir>

namespace lx742 {

DayFileWriter::DayFileWriter(const QString &folder, int syncEverySeconds)
    : folder_(folder), syncEveryMs_(qint64(syncEverySeconds) * 1000),
      dayFile_(DayFileLines::header()), minuteFile_(MinuteFileLines::header()) {}

DayFileWriter::~DayFileWriter() = default;

QString DayFileWriter::dayFilePath(const QDate &day) const {
    return QDir(folder_).filePath(day.toString("yyyy-MM-dd") + ".csv");
}

QString DayFileWriter::minuteFilePath(const QDate &day) const {
    return QDir(folder_).filePath(day.toString("yyyy-MM-dd") + "-minutes.csv");
}

bool DayFileWriter::addReading(const DecodedFrame &frame, const QDateTime &arrival, qint64 tickMs) {
    // put() takes its time from here when it sets the start of the retry interval.
    tickMs_ = tickMs;
    if (waiting_.readings() >= kWaitingReadings) {
        // Not kept: the gap before the next reading kept covers it.
        overflowed_ = true;
        return false;
    }
    const QDate day = arrival.toLocalTime().date();
    const QString path = dayFilePath(day);
    if (last_) {
        if (overflowed_ || tickMs - last_->tickMs > kGapMs)
            writeGapUntil(day, tickMs);
        const qint64 expected = tickMs - last_->tickMs;
        // With 500 ms on the tick count and 3600500 ms between the arrivals, the step is 3600000,
        // an hour forward. msecsTo compares in UTC, so a change to summer time is no step.
        const qint64 step = last_->arrival.msecsTo(arrival) - expected;
        if (step > kClockStepMs || step < -kClockStepMs)
            put(dayFile_, path, DayFileLines::clockStep(arrival, step));
    }
    put(dayFile_, path, DayFileLines::reading(frame, arrival), true);
    const bool live = !frame.read && !frame.hold;
    std::optional<double> level;
    if (live && !frame.over && !frame.under)
        level = frame.number / 10.0;
    // Held, recalled, OVER and UNDER readings reach the minute too, but without a level.
    writeMinute(minutes_.add(arrival, tickMs, level, frame.weightingC));
    last_ = Last{arrival, tickMs};
    meterAway_ = false;
    overflowed_ = false;
    return true;
}

void DayFileWriter::writeGapUntil(const QDate &day, qint64 tickMs) {
    // The gap starts where the last reading was; the tick count gives its
    // length, whatever the wall clock did meanwhile.
    const MonitorGap gap{last_->arrival, tickMs - last_->tickMs,
                         overflowed_  ? "no space"
                         : meterAway_ ? "meter away"
                                      : "no readings"};
    // The line goes into the file of the day on which the gap ends, so after a gap over midnight
    // its start lies on the day before.
    put(dayFile_, dayFilePath(day), DayFileLines::gap(gap.start, gap.lengthMs, gap.reason));
    if (gapListener_)
        gapListener_(gap);
}

void DayFileWriter::writeMinute(const std::optional<MinuteFigures> &minute) {
    if (minute)
        put(minuteFile_, minuteFilePath(minute->start.date()), MinuteFileLines::line(*minute));
}

void DayFileWriter::poll(qint64 tickMs) {
    tickMs_ = tickMs;
    if (!waiting_.empty() && tickMs - lastTryTickMs_ >= kRetryMs) {
        lastTryTickMs_ = tickMs;
        writeWaiting();
    }
    writeMinute(minutes_.due(tickMs, kGapMs));
    if (!dirty_ || tickMs - lastSyncTickMs_ < syncEveryMs_)
        return;
    dayFile_.sync();
    minuteFile_.sync();
    dirty_ = false;
    lastSyncTickMs_ = tickMs;
}

int DayFileWriter::finish(const QDateTime &now, qint64 tickMs) {
    tickMs_ = tickMs;
    // The last minute and the gap are put before writeWaiting(), so that its last try takes them
    // along if they have to wait.
    writeMinute(minutes_.finish());
    if (last_ && tickMs - last_->tickMs > kGapMs)
        writeGapUntil(now.toLocalTime().date(), tickMs);
    last_.reset();
    writeWaiting();
    dayFile_.close();
    minuteFile_.close();
    return waiting_.readings();
}

void DayFileWriter::put(AppendedLines &file, const QString &path, const QByteArray &line,
                        bool reading) {
    // Behind what waits already, so that the lines keep their order.
    if (waiting_.empty() && write(file, path, line))
        return;
    // The write that just failed counts as a try, so the next one comes kRetryMs later and not on
    // the next poll.
    if (waiting_.empty())
        lastTryTickMs_ = tickMs_;
    waiting_.add(file, path, line, reading);
    if (!failing_) {
        failing_ = true;
        if (writeListener_)
            writeListener_(error_);
    }
}

void DayFileWriter::writeWaiting() {
    const bool done =
        waiting_.writeOut([this](AppendedLines &file, const QString &path,
                                 const QByteArray &lines) { return write(file, path, lines); });
    if (done && failing_) {
        failing_ = false;
        if (writeListener_)
            writeListener_(SaveError::None);
    }
}

bool DayFileWriter::write(AppendedLines &file, const QString &path, const QByteArray &lines) {
    // A changed path opens the other file, which is how a new day gets its own and how waiting
    // lines still reach an earlier day's.
    if ((!file.isOpen() || file.path() != path) && !file.open(path)) {
        error_ = file.error();
        return false;
    }
    if (!file.append(lines)) {
        error_ = file.error();
        return false;
    }
    error_ = SaveError::None;
    dirty_ = true;
    return true;
}

} // namespace lx742
