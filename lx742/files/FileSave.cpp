/*
 * Saves a file so that the old one stands until the new one is complete. The order is open, any
 * number of writes, then commit. The first error is kept and cancels the writing; later writes
 * return false at once, and commit reports the error. saveFile runs the whole sequence for one
 * block of bytes.
 */
#include "FileSave.h"
#include "SaveErrorOf.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <unistd.h>

namespace lx742 {

SaveError saveErrorOf(int errorNumber) {
    switch (errorNumber) {
    case ENOSPC:
    // A used-up quota is reported to the user as a full disk.
    case EDQUOT:
    case EFBIG: // the process may not make the file any larger
        return SaveError::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return SaveError::NoPermission;
    default:
        return SaveError::Other;
    }
}

// Returns 0 or an error number. A write may take fewer bytes than offered: if 4 of 10 are taken,
// the next round offers the other 6.
int writeEveryByte(int fd, const char *data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        // A signal came before any byte was taken, so the same bytes are offered again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC; // no bytes taken and no error: no room
        data += n;
        size -= n;
    }
    return 0;
}

FileSave::FileSave(const QString &path) : file_(path) {}

bool FileSave::open() {
    // Cleared so that an old errno is not taken for the cause when the open fails without a system
    // error.
    errno = 0;
    // Unbuffered, because write() goes straight to the descriptor, past any buffer of Qt's.
    if (file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        error_ = SaveError::None;
        return true;
    }
    const int openErrno = errno;
    error_ = saveErrorOf(openErrno);
    if (error_ == SaveError::Other) {
        // Qt refuses some cases itself, without a system error to go by.
        const QFileInfo target(file_.fileName());
        const QFileInfo folder(target.absolutePath());
        if ((target.exists() && !target.isWritable()) || (folder.isDir() && !folder.isWritable()))
            error_ = SaveError::NoPermission;
    }
    return false;
}

void FileSave::fail(int errorNumber) {
    if (error_ == SaveError::None)
        error_ = saveErrorOf(errorNumber);
    // Never let the commit put a half-written file in place of the old one.
    file_.cancelWriting();
}

bool FileSave::write(const char *data, qint64 size) {
    if (error_ != SaveError::None || !file_.isOpen())
        return false;
    if (const int errorNumber = writeEveryByte(file_.handle(), data, size)) {
        fail(errorNumber);
        return false;
    }
    return true;
}

SaveError FileSave::commit() {
    // Without an open file there is nothing to commit: a failed open keeps its own error, and a
    // missing one gives Other.
    if (!file_.isOpen()) {
        if (error_ == SaveError::None)
            error_ = SaveError::Other;
        return error_;
    }
    if (error_ != SaveError::None) {
        file_.commit(); // cancelled: removes the temporary file
        return error_;
    }
    // Some file systems only report a full disk when the data is synced.
    if (::fsync(file_.handle()) != 0 && errno != EINVAL && errno != EROFS)
        fail(errno);
    if (error_ == SaveError::None && !file_.flush())
        fail(EIO);
    if (error_ != SaveError::None) {
        file_.commit();
        return error_;
    }
    // Zeroed again, so a commit that fails without a system error gives Other.
    errno = 0;
    if (!file_.commit())
        error_ = errno ? saveErrorOf(errno) : SaveError::Other;
    return error_;
}

SaveError saveFile(const QString &path, const QByteArray &bytes) {
    FileSave file(path);
    if (!file.open())
        return file.error();
    // The result needs no check here: commit returns the error that a failed write left.
    file.write(bytes);
    return file.commit();
}

QString saveErrorText(SaveError error) {
    switch (error) {
    case SaveError::None:
        return QString();
    case SaveError::DiskFull:
        return QStringLiteral("the disk is full");
    case SaveError::NoPermission:
        return QStringLiteral("there is no permission to write it");
    case SaveError::Other:
        break;
    }
    return QStringLiteral("the file could not be written");
}

QString cannotSaveText(const QString &path, SaveError error) {
    // Both texts go in with one call, so a "%2" inside the path stays as it is.
    return QStringLiteral("Cannot save %1: %2.")
        .arg(QDir::toNativeSeparators(path), saveErrorText(error));
}

} // namespace lx742
