/*
 * Deletes outdated day files from the folder, driven by the monitor's tick but doing work only
 * when the local date differs from the last one seen.
 */
#include "OldDayFiles.h"

#include <QDir>
#include <QRegularExpression>

namespace lx742 {

void OldDayFiles::tick(qint64 tickMs, const QDateTime &now) {
    (void)tickMs;
    const QDate today = now.toLocalTime().date();
    if (today == lookedOn_)
        return;
    // Noted before the removal, so a file that could not be deleted is tried again only after the
    // next date change.
    lookedOn_ = today;
    removeBefore(folder_, today.addDays(-keepDays_));
}

QStringList OldDayFiles::removeBefore(const QString &folder, const QDate &firstKept) {
    static const QRegularExpression kName(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})(-minutes|-alarms)?\\.csv$"));
    QDir dir(folder);
    QStringList removed;
    // Links are left alone: what they point to is not the monitor's.
    const QStringList names =
        dir.entryList({QStringLiteral("*.csv")}, QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = kName.match(name);
        if (!match.hasMatch())
            continue;
        const QDate day = QDate::fromString(match.captured(1), Qt::ISODate);
        // The pattern also matches impossible dates such as 2023-02-30; isValid keeps those files.
        if (day.isValid() && day < firstKept && dir.remove(name))
            removed << name;
    }
    return removed;
}

} // namespace lx742
