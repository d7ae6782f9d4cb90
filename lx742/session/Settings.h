#pragma once

#include "NoiseFigureSettings.h"

#include <QSettings>
#include <QString>
#include <QStringList>

namespace lx742 {

// The values kept between runs. Reading falls back to the default on
// any failure. A failure to write leaves the stored values as they were.
struct Settings {
    static constexpr const char *kOrganisation = "LX733";

    int lastConnectedPort = 0;
    int lastConnectedModel = 742;
    float realTimeRate = 0.2f; // seconds between real-time samples
    QStringList recentFiles;   // the File menu's last files, most recent first
    NoiseFigureSettings noiseFigures;

    static Settings read(QSettings &store);
    // False when the store could not be written.
    bool write(QSettings &store) const;

private:
    void setValues(QSettings &store) const;
};

// The separator and the field order of a short date format.
struct DateFormat {
    QString dateSep = "-";
    // 1 day first, 2 month first, 3 year-month-day, 4 year-day-month.
    int dateOrder = 2;

    static DateFormat fromShortFormat(const QString &format);
};

// The program's folder under the user's documents: created when missing; the
// documents folder itself when it cannot be; empty without a documents folder.
// The result ends with a slash unless it is empty.
QString prepareDataFolder(const QString &documentsFolder);

} // namespace lx742
