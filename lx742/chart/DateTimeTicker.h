#pragma once

// Private to the chart layer: ticks for an axis whose coordinates are days
// since 1899-12-30, at round steps from seconds to weeks.

#include <qcustomplot.h>

#include <QDateTime>

namespace lx742 {

QDateTime dateTimeFromDays(double days);

class DateTimeTicker : public QCPAxisTicker {
protected:
    double getTickStep(const QCPRange &range) override;
    int getSubTickCount(double tickStep) override;
    QString getTickLabel(double tick, const QLocale &locale, QChar formatChar,
                         int precision) override;
    QVector<double> createTickVector(double tickStep, const QCPRange &range) override;

private:
    double stepSeconds = 1;
    double spanSeconds = 1;
};

} // namespace lx742
