/*
 * Turns figures already worked out into chart contents: bars for the level of each hour and a line
 * for each criterion's dose. Nothing is calculated here beyond grouping the hours by period and
 * choosing the axis. Each function sets title, labels, levels, series and range together, so the
 * same chart can be filled again after every change.
 */
#include "forms/figures/NoisePictures.h"

#include "chart/FigureChart.h"
#include "forms/figures/NoiseFigureRows.h"
#include "settings/Conventions.h"

#include <algorithm>
#include <cmath>

namespace lx742 {

namespace {

// Chart times count in days, so an hour is a 24th.
constexpr double kHour = 1.0 / 24.0;

// Red is the 100 % line's alone.
const QColor kCriterionColors[] = {QColor(0, 90, 181),  QColor(0, 140, 70),  QColor(140, 60, 160),
                                   QColor(230, 140, 0), QColor(0, 150, 160), QColor(90, 90, 90)};

} // namespace

QColor periodColor(DayPeriod period) {
    switch (period) {
    case DayPeriod::Day:
        return QColor(245, 190, 40);
    case DayPeriod::Evening:
        return QColor(230, 110, 40);
    case DayPeriod::Night:
        return QColor(40, 60, 140);
    }
    return Qt::gray;
}

void drawHourlyLevels(FigureChart &chart, const GraphNoiseFigures &g, const Conventions &c) {
    chart.setTitle("Hourly levels (Leq)");
    chart.setAxisLabels("Time (the meter's clock)", "Leq (dB)");
    chart.setEmptyText("No readings");
    QVector<FigureChart::Series> bars;
    // The order must follow the values of DayPeriod, because the loop below uses the period as an
    // index into bars.
    for (const DayPeriod p : {DayPeriod::Day, DayPeriod::Evening, DayPeriod::Night})
        bars << FigureChart::Series{periodName(p), periodColor(p), {}, {}};
    // Stays at 1e9 when there is neither a level nor a threshold, and the axis then starts at 20.
    // A lowest value of 52.3 starts it at 30: 37.3 / 10 is floored to 3.
    double lowest = 1e9;
    for (const HourRow &h : g.figures.hours.rows) {
        if (!h.leq)
            continue;
        FigureChart::Series &s = bars[int(dayPeriodOf(hourOfDay(h.start), g.settings.periods))];
        // Puts the bar in the middle of its hour.
        s.x << h.start + kHour / 2;
        s.y << *h.leq;
        lowest = std::min(lowest, *h.leq);
    }
    QVector<FigureChart::Level> levels;
    if (g.settings.threshold) {
        levels << FigureChart::Level{
            QString("Threshold %1 dB").arg(c.locale.toString(*g.settings.threshold, 'f', 1)),
            *g.settings.threshold, QColor(200, 0, 0)};
        lowest = std::min(lowest, *g.settings.threshold);
    }
    // Bars start low enough to compare, and no lower than the meter reads.
    const double lower = lowest < 1e9 ? std::max(0.0, std::floor((lowest - 15) / 10) * 10) : 20;
    chart.setLevels(levels);
    chart.setBars(bars, kHour * 0.8);
    chart.setValueRange(lower, lower + 20);
}

void drawDoseBuildUp(FigureChart &chart, const GraphNoiseFigures &g, const Conventions &) {
    chart.setTitle("Dose as it builds up");
    chart.setAxisLabels("Time (the meter's clock)", "Dose (%)");
    chart.setEmptyText(g.doses.empty() ? "No criterion chosen" : "No dose from these readings");
    QVector<FigureChart::Series> lines;
    int k = 0;
    for (const DoseCurve &d : g.doses) {
        // The colours go round: a seventh curve would take the first colour again.
        FigureChart::Series s{
            d.criterion.label, kCriterionColors[k++ % int(std::size(kCriterionColors))], {}, {}};
        for (const DosePoint &p : d.points) {
            s.x << p.time;
            s.y << p.dose;
        }
        lines << s;
    }
    chart.setLevels({FigureChart::Level{"100 %", 100, QColor(200, 0, 0)}});
    chart.setLines(lines);
    chart.setValueRange(0, 110);
}

} // namespace lx742
