/*
 * Saves a download under a name made from its time: archiveDownload() makes the folder, asks
 * downloadArchivePath() for a name not yet taken and has the logger write there.
 */
#include "DownloadArchive.h"

#include "DataLogger.h"

#include <QDir>
#include <QFileInfo>

namespace lx742 {

QString downloadArchivePath(const QString &folder, const QDateTime &when) {
    // Colons are no good in names on every system the files may be copied to.
    const QString base = QDir(folder).filePath(when.toString("yyyy-MM-dd HH-mm-ss"));
    QString path = base + ".rec";
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QString("%1 (%2).rec").arg(base).arg(n);
    return path;
}

QString archiveDownload(const DataLogger &logger, const QString &folder, const QDateTime &when,
                        SaveError *error) {
    if (error)
        *error = SaveError::None;
    // mkpath() also succeeds when the folder is already there, so only a real failure ends here.
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = SaveError::Other;
        return {};
    }
    const QString path = downloadArchivePath(folder, when);
    return logger.SaveDataSetCollection(path, error) ? path : QString();
}

} // namespace lx742
