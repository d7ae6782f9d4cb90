#pragma once

#include <QStringList>

namespace lx742 {

// The files last opened or saved, most recent first, each once, at most
// kMaxRecentFiles: the File menu offers them again.
constexpr int kMaxRecentFiles = 8;

// path put first (as an absolute, clean path), an earlier mention of it
// dropped, the list cut to its length.
void addRecentFile(QStringList &files, const QString &path);
// Every mention of path gone.
void removeRecentFile(QStringList &files, const QString &path);
// A list read back from the settings: empty and repeated names dropped, cut
// to its length, so that a hand-edited store cannot grow the menu.
QStringList cleanRecentFiles(const QStringList &files);

} // namespace lx742
