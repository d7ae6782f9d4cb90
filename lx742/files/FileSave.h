#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace lx742 {

// Why a file could not be saved, in the terms a user can act on.
enum class SaveError {
    None,
    DiskFull,     // no space left, or the file grew past what may be written
    NoPermission, // the folder or the file may not be written
    Other,        // a missing folder, a device error and the like
};

// Writes a file all or nothing: the bytes go to a temporary file beside the
// target, every write is checked, the data is flushed to the disk, and only
// then does the temporary file replace the target. On any failure the old
// file stays exactly as it was and the temporary file is removed.
//
// The bytes are written with the system's own write call rather than through
// a buffered device: a buffered write reports success for bytes that have
// not reached the disk, and its failure at the final flush is easy to miss.
class FileSave {
public:
    explicit FileSave(const QString &path);
    FileSave(const FileSave &) = delete;
    FileSave &operator=(const FileSave &) = delete;

    // False when the temporary file cannot be created; error() says why.
    bool open();
    // False once any write has failed; later writes then do nothing.
    bool write(const char *data, qint64 size);
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    // Flushes, syncs and replaces the target. None on success.
    SaveError commit();
    SaveError error() const { return error_; }

private:
    void fail(int errorNumber);

    QSaveFile file_;
    SaveError error_ = SaveError::None;
};

// The whole of bytes as the file at path, all or nothing.
SaveError saveFile(const QString &path, const QByteArray &bytes);

// The reason as the end of a sentence, e.g. "the disk is full".
QString saveErrorText(SaveError error);
// One line for the user: "Cannot save <path>: <reason>."
QString cannotSaveText(const QString &path, SaveError error);

} // namespace lx742
