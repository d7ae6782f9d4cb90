#include "AppendedLines.h"

#include "files/SaveErrorOf.h"

#include <QFile>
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

bool AppendedLines::open(const QString &path) {
    close();
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        fail(errno);
        return false;
    }
    struct stat st {};
    qint64 whole = -1;
    errno = 0;
    if (::fstat(fd, &st) == 0)
        whole = wholeLinesLength(fd, st.st_size);
    if (whole < 0 || (whole < st.st_size && ::ftruncate(fd, off_t(whole)) != 0)) {
        fail(errno ? errno : EIO);
        ::close(fd);
        return false;
    }
    fd_ = fd;
    path_ = path;
    wholeSize_ = whole;
    if (whole == 0 && !append(header_)) {
        close();
        return false;
    }
    return true;
}

bool AppendedLines::append(const QByteArray &lines) {
    if (fd_ < 0)
        return false;
    if (!writeAll(lines)) {
        // Never leave half a line behind for the next line to run into.
        if (::ftruncate(fd_, off_t(wholeSize_)) != 0)
            close(); // opened again, the file is cut back then
        return false;
    }
    wholeSize_ += lines.size();
    dirty_ = true;
    return true;
}

void AppendedLines::sync() {
    if (fd_ < 0 || !dirty_)
        return;
    // fdatasync: the lines reach the disk, the file's times may wait.
    ::fdatasync(fd_);
    dirty_ = false;
}

void AppendedLines::close() {
    if (fd_ < 0)
        return;
    sync();
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}

bool AppendedLines::writeAll(const QByteArray &bytes) {
    if (const int errorNumber = writeEveryByte(fd_, bytes.constData(), bytes.size())) {
        fail(errorNumber);
        return false;
    }
    error_ = SaveError::None;
    return true;
}

void AppendedLines::fail(int errorNumber) {
    error_ = saveErrorOf(errorNumber);
}

} // namespace lx742
