#pragma once

#include <QRect>

class QCustomPlot;
class QPainter;

namespace lx742 {

// Draws a plot into a target rectangle of any painter (printer, PDF, image),
// recorded as vectors so that lines and text stay sharp.
void paintPlot(QCustomPlot &plot, QPainter *painter, const QRect &target);

} // namespace lx742
