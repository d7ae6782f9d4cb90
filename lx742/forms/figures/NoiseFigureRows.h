#pragma once

// The noise figures of a graph in the words the Noise Figures window and the
// report page show them in.

#include "forms/figures/GraphNoiseFigures.h"

#include <QList>
#include <QPair>
#include <QStringList>

namespace lx742 {

struct Conventions;

struct NoiseFigureRow {
    QString figure;
    QString value;
    QString exactness; // how far the figure can be trusted, in words: the word and the reasons
    QString word;      // "exact", "approximate", ...
    QStringList reasons;
};

// "240 readings from 15/03/2024 10:00:00, every 60 s, weighting A"; "No
// readings" for none.
QString readingsText(const GraphNoiseFigures &g, const Conventions &conventions);
// Every figure: levels, LEX,8h, each criterion's dose (unless left to
// doseRows), the periods of the day, the exceedance.
QList<NoiseFigureRow> noiseFigureRows(const GraphNoiseFigures &g, const Conventions &conventions,
                                      bool withDoses = true);

// Each criterion's figures in one row: dose, TWA, Lavg, the dose projected
// to 8 hours and to the shift.
struct DoseRow {
    QStringList cells; // criterion, dose, TWA, Lavg, 8 h, shift ("-" without a shift)
    QString word;
    QStringList reasons;
};
QStringList doseColumns();
QList<DoseRow> doseRows(const GraphNoiseFigures &g, const Conventions &conventions);
// What the figures were worked out with, caption and value.
QList<QPair<QString, QString>> settingsRows(const NoiseFigureSettings &s,
                                            const Conventions &conventions);
// Each criterion with its parameters and what it stands for.
QList<QPair<QString, QString>> criteriaRows(const NoiseFigureSettings &s);

// The hourly table's cells: hour, period, Leq, Lmax, Lmin, L90, coverage.
QStringList hourColumns();
QList<QStringList> hourRows(const GraphNoiseFigures &g, const Conventions &conventions);
// The exceedance events' cells: start, duration, maximum, SEL.
QStringList eventColumns();
QList<QStringList> eventRows(const GraphNoiseFigures &g, const Conventions &conventions);

QString periodName(DayPeriod period);

// Reasons said once and named by number: "approximate [1, 2]" beside a
// figure, the reasons listed under the table.
class ReasonNumbers {
public:
    // The word with the numbers of its reasons, each numbered the first time it is met.
    QString mark(const QString &word, const QStringList &reasons);
    // "[1] reason", in number order.
    QStringList notes() const;
    const QStringList &reasons() const { return reasons_; }

private:
    QStringList reasons_;
};

} // namespace lx742
