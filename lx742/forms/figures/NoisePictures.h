#pragma once

#include "forms/figures/GraphNoiseFigures.h"

namespace lx742 {

class FigureChart;
struct Conventions;

// The hourly levels as bars coloured by the period of the day, the threshold across.
void drawHourlyLevels(FigureChart &chart, const GraphNoiseFigures &g, const Conventions &c);
// Each criterion's dose as it built up, 100 % across.
void drawDoseBuildUp(FigureChart &chart, const GraphNoiseFigures &g, const Conventions &c);

// The colours of the periods: day, evening, night.
QColor periodColor(DayPeriod period);

} // namespace lx742
