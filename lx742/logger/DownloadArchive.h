#pragma once

#include "files/FileSave.h"

#include <QDateTime>
#include <QString>

namespace lx742 {

class DataLogger;

// Every good download is kept as a collection file, unasked, so that none is
// lost to a forgotten Save or a later download.

// "<folder>/2026-12-15 14-07-09.rec" for a download at that time. A name
// already taken (two downloads within a second) gets " (2)", " (3)"... so
// that no earlier download is replaced.
QString downloadArchivePath(const QString &folder, const QDateTime &when);

// Writes what "save all data sets" would write to downloadArchivePath(),
// making the folder when needed. Returns the file written; empty when there
// was nothing to keep or it could not be written (error says why).
QString archiveDownload(const DataLogger &logger, const QString &folder, const QDateTime &when,
                        SaveError *error = nullptr);

} // namespace lx742
