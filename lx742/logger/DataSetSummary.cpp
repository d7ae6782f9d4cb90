/*
 * Turns the store into delimited text, one row per data set under a row of field names. Each row
 * draws on two views of the same readings: the raw points, with OVER and UNDER standing as 50.0
 * dB, feed Leq, the percentiles and SEL, while the filtered readings feed LEX, dose and Lden. A
 * figure that is missing still adds an empty field, so every row keeps the 17 columns of the first
 * one. The file form only adds line ends and encodes the result.
 */
#include "DataSetSummary.h"

#include "DataSetPoints.h"
#include "DataSetReadings.h"
#include "DataSetStore.h"

#include "graph/AcousticStatistics.h"
#include "graph/DateTimeValue.h"
#include "graph/DayEveningNight.h"
#include "graph/GraphText.h"
#include "graph/NoiseFigures.h"
#include "settings/Conventions.h"

#include <QByteArray>

namespace lx742 {

QStringList dataSetSummaryLines(const DataSetStore &store, const Conventions &conventions,
                                QChar separator, const NoiseCriterion &criterion) {
    const QLocale &locale = conventions.locale;
    QStringList lines;
    lines << QStringList{"Set", "Date", "Time", "Interval (s)", "Count", "Weighting", "Max", "Min",
                         "Avg", "Leq", "L10", "L50", "L90", "SEL",
                         // A comma in a field name would split it in a .csv file.
                         "LEX 8h", criterion.label + " dose (%)", "Lden"}
                 .join(separator);
    for (int k = 0; k < store.size(); ++k) {
        // A view into the store, which must stay unchanged while the row is built.
        const DataSetPoints points(store, k);
        const int n = points.count();
        // Max and Min as the set's view reads them: the reading at the
        // parser's index, nothing when the index lies outside the set.
        const auto levelAt = [&](int i) {
            return i >= 0 && i < n ? levelText(points.y(i), locale) : QString();
        };
        const QDateTime start = fromDateTimeValue(store.SetStart[k]);
        // Sets count from 0 in the store but from 1 in the text: k = 0 is written as set 1.
        QStringList fields{QString::number(k + 1),
                           locale.toString(start.date(), conventions.shortDateFormat),
                           locale.toString(start.time(), conventions.longTimeFormat),
                           QString::number(store.SetInterval[k]),
                           QString::number(n),
                           DataSetStore::isWeightingA(store.SetWeighting[k]) ? "A" : "C",
                           levelAt(store.SetMaxIndex[k]),
                           levelAt(store.SetMinIndex[k]),
                           levelText(store.SetAverage[k], locale)};
        // The range includes both ends: 10 readings pass 0 to 9, and an empty set passes 0 to -1.
        const std::optional<AcousticFigures> figures =
            acousticFigures(points, 0, n - 1, store.SetInterval[k]);
        if (figures) {
            fields << levelText(figures->leq, locale) << levelText(figures->l10, locale)
                   << levelText(figures->l50, locale) << levelText(figures->l90, locale)
                   << (figures->sel ? levelText(*figures->sel, locale) : QString());
        } else {
            // Five empty fields stand for Leq, L10, L50, L90 and SEL; with fewer, LEX 8h would
            // slide into their columns.
            fields << QString() << QString() << QString() << QString() << QString();
        }
        const auto level = [&](const std::optional<double> &l) {
            return l ? levelText(*l, locale) : QString();
        };
        const NoiseReadings readings = dataSetReadings(store, k);
        const CriterionDose dose = criterionDose(readings, criterion);
        fields << level(dailyExposure(readings).lex8h)
               << (dose.dose ? locale.toString(*dose.dose, 'f', 1) : QString())
               << level(dayEveningNight(readings).lden);
        lines << fields.join(separator);
    }
    return lines;
}

QByteArray dataSetSummaryFile(const DataSetStore &store, const Conventions &conventions,
                              QChar separator, const NoiseCriterion &criterion) {
    QString text;
    // The last line gets its CR LF too, and an empty store still yields the line of field names.
    for (const QString &line : dataSetSummaryLines(store, conventions, separator, criterion))
        text += line + QLatin1String("\r\n");
    return text.toLocal8Bit();
}

} // namespace lx742
