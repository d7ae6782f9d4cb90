/*
 * Edits the caller's list in place or returns a tidied copy, comparing names exactly, case
 * included.
 */
#include "RecentFiles.h"

#include <QDir>
#include <QFileInfo>

namespace lx742 {

namespace {
QString normalized(const QString &path) {
    // Works on the path's text, so a deleted file still matches; symbolic links are not resolved.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}
} // namespace

void addRecentFile(QStringList &files, const QString &path) {
    if (path.isEmpty())
        return;
    const QString name = normalized(path);
    files.removeAll(name);
    files.prepend(name);
    while (files.size() > kMaxRecentFiles)
        files.removeLast();
}

void removeRecentFile(QStringList &files, const QString &path) {
    // The path as given goes too: cleanRecentFiles does not normalize stored names.
    files.removeAll(path);
    files.removeAll(normalized(path));
}

QStringList cleanRecentFiles(const QStringList &files) {
    QStringList clean;
    for (const QString &file : files)
        if (!file.isEmpty() && !clean.contains(file) && clean.size() < kMaxRecentFiles)
            clean << file;
    return clean;
}

} // namespace lx742
