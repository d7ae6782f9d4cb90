#include "FolderLock.h"

#include <QDir>
#include <QFile>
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

} // namespace lx742
