/*
 * Asks the system what kind of file a path names and words the reason against using it as a port.
 */
#include "DevicePath.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace lx742 {

QString notASerialDevice(const QString &path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a device is judged by its target.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        if (errno == ENOENT)
            return {};
        return QString("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (S_ISCHR(info.st_mode))
        return {};
    if (S_ISDIR(info.st_mode))
        return QString("%1 is a folder, not a serial device").arg(path);
    if (S_ISREG(info.st_mode))
        return QString("%1 is a regular file, not a serial device").arg(path);
    return QString("%1 is not a serial device").arg(path);
}

} // namespace lx742
