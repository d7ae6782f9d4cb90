/*
 * Saves and reads back the status text, noting each write's tick for isDue.
 */
#include "StatusFile.h"

#include <QDir>
#include <QFile>

namespace lx742 {

StatusFile::StatusFile(const QString &folder) : path_(QDir(folder).filePath(kFileName)) {}

SaveError StatusFile::write(const QByteArray &text, qint64 tickMs) {
    // Set before the save, so a failed write also waits kEveryMs.
    lastTickMs_ = tickMs;
    return saveFile(path_, text);
}

std::optional<QByteArray> StatusFile::read(const QString &folder) {
    QFile file(QDir(folder).filePath(kFileName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace lx742
