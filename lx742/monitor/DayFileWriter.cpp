#include "DayFileWriter.h"

#include "DayFileLines.h"
#include "files/SaveErrorOf.h"

#include <QDir>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lx742 {

namespace {

// The length of the whole lines of an open file: up to its last newline.
// -1 when it cannot be read.
qint64 wholeLinesLength(int fd, qint64 size) {
    constexpr qint64 kChunk = 4096;
    char buffer[kChunk];
    for (qint64 end = size; end > 0;) {
        const qint64 start = end > kChunk ? end - kChunk : 0;
        const ssize_t n = ::pread(fd, buffer, size_t(end - start), off_t(start));
        if (n != end - start)
            return -1;
        for (qint64 i = n - 1; i >= 0; --i)
            if (buffer[i] == '\n')
                return start + i + 1;
        end = start;
    }
    return 0;
}

} // namespace

DayFileWriter::DayFileWriter(const QString &folder, int syncEverySeconds)
    : folder_(folder), syncEveryMs_(qint64(syncEverySeconds) * 1000) {}

DayFileWriter::~DayFileWriter() {
    closeDay();
}

QString DayFileWriter::dayFilePath(const QDate &day) const {
    return QDir(folder_).filePath(day.toString("yyyy-MM-dd") + ".csv");
}

bool DayFileWriter::addReading(const DecodedFrame &frame, const QDateTime &arrival,
                               qint64 tickMs) {
    const QDate day = arrival.toLocalTime().date();
    bool ok = true;
    if (last_) {
        if (tickMs - last_->tickMs > kGapMs)
            writeGapUntil(day, tickMs);
        const qint64 expected = tickMs - last_->tickMs;
        const qint64 step = last_->arrival.msecsTo(arrival) - expected;
        if (step > kClockStepMs || step < -kClockStepMs)
            ok = append(day, DayFileLines::clockStep(arrival, step));
    }
    ok = append(day, DayFileLines::reading(frame, arrival)) && ok;
    last_ = Last{arrival, tickMs};
    meterAway_ = false;
    return ok;
}

void DayFileWriter::writeGapUntil(const QDate &day, qint64 tickMs) {
    // The gap starts where the last reading was; the tick count gives its
    // length, whatever the wall clock did meanwhile.
    const MonitorGap gap{last_->arrival, tickMs - last_->tickMs,
                         meterAway_ ? "meter away" : "no readings"};
    append(day, DayFileLines::gap(gap.start, gap.lengthMs, gap.reason));
    if (gapListener_)
        gapListener_(gap);
}

void DayFileWriter::poll(qint64 tickMs) {
    if (fd_ < 0 || !dirty_ || tickMs - lastSyncTickMs_ < syncEveryMs_)
        return;
    // fdatasync: the lines reach the disk, the file's times may wait.
    ::fdatasync(fd_);
    dirty_ = false;
    lastSyncTickMs_ = tickMs;
}

void DayFileWriter::finish(const QDateTime &now, qint64 tickMs) {
    if (last_ && tickMs - last_->tickMs > kGapMs)
        writeGapUntil(now.toLocalTime().date(), tickMs);
    last_.reset();
    closeDay();
}

bool DayFileWriter::append(const QDate &day, const QByteArray &line) {
    if (day != day_ || fd_ < 0) {
        closeDay();
        if (!openDay(day))
            return false;
    }
    if (!writeAll(line)) {
        // Never leave half a line behind for the next line to run into.
        if (::ftruncate(fd_, off_t(wholeSize_)) != 0) {
            closeDay(); // the next line opens the file again and cuts it back
        }
        return false;
    }
    wholeSize_ += line.size();
    dirty_ = true;
    return true;
}

bool DayFileWriter::openDay(const QDate &day) {
    const QByteArray path = QFile::encodeName(dayFilePath(day));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        fail(errno);
        return false;
    }
    struct stat st {};
    qint64 whole = -1;
    if (::fstat(fd, &st) == 0)
        whole = wholeLinesLength(fd, st.st_size);
    if (whole < 0 || (whole < st.st_size && ::ftruncate(fd, off_t(whole)) != 0)) {
        fail(errno ? errno : EIO);
        ::close(fd);
        return false;
    }
    fd_ = fd;
    day_ = day;
    wholeSize_ = whole;
    if (whole == 0) {
        if (!writeAll(DayFileLines::header())) {
            closeDay();
            return false;
        }
        wholeSize_ = DayFileLines::header().size();
        dirty_ = true;
    }
    return true;
}

void DayFileWriter::closeDay() {
    if (fd_ < 0)
        return;
    if (dirty_)
        ::fdatasync(fd_);
    ::close(fd_);
    fd_ = -1;
    dirty_ = false;
    day_ = QDate();
}

bool DayFileWriter::writeAll(const QByteArray &bytes) {
    if (const int errorNumber = writeEveryByte(fd_, bytes.constData(), bytes.size())) {
        fail(errorNumber);
        return false;
    }
    error_ = SaveError::None;
    return true;
}

void DayFileWriter::fail(int errorNumber) {
    error_ = saveErrorOf(errorNumber);
}

} // namespace lx742
