#include "FolderLock.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace lx742 {

FolderLock::FolderLock(const QString &folder) : path_(QDir(folder).filePath(kFileName)) {}

FolderLock::~FolderLock() {
    if (fd_ >= 0)
        ::close(fd_); // lets the lock go
}

bool FolderLock::tryLock() {
    if (fd_ >= 0)
        return true;
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // flock, not fcntl: a second open of the file conflicts even within one
    // process.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

bool FolderLock::isHeld(const QString &folder) {
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(kFileName));
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false; // never locked there
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

} // namespace lx742
