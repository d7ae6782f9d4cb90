#pragma once

#include <QList>
#include <QString>

namespace lx742 {

// One choice of a file dialog: the text the user reads and the names it
// matches, exactly as the dialogs have always shown them.
struct FileFilter {
    QString description;
    QString pattern;
    bool operator==(const FileFilter &o) const {
        return description == o.description && pattern == o.pattern;
    }
};

// The choices of each file dialog. Comma-separated files are withheld where
// the decimal separator is a comma, since the comma would then separate both
// fields and decimals.
namespace FileFilters {
QList<FileFilter> graph(const QString &modelWord, QChar decimalSeparator);
QList<FileFilter> readingList(QChar decimalSeparator);
QList<FileFilter> captureSave();
QList<FileFilter> captureOpen(const QString &modelWord);
QList<FileFilter> collectionSave(const QString &modelWord);
QList<FileFilter> collectionOpen();
// A graph's picture and its report page.
QList<FileFilter> picture();
QList<FileFilter> report();
} // namespace FileFilters

} // namespace lx742
