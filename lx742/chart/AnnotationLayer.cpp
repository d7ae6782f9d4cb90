/*
 * Paints the graph annotations of a chart in one go, straight from the ChartContent it refers to,
 * so a changed annotation needs only a replot. draw turns each drawable point into pixels with the
 * plot's axes and paints a cross, a text or both; isShown applies the same drawable test for
 * callers outside. The content is held by reference and must exist whenever the plot draws.
 */
#include "chart/AnnotationLayer.h"

#include <cmath>

namespace lx742 {

namespace {

constexpr int kCrossHalf = 7; // a 14-pixel plus sign
constexpr int kCrossPen = 2;
// Counted from the centre of the cross, whose arm takes 7 of these pixels.
constexpr int kTextAfterCross = 10;

} // namespace

AnnotationLayer::AnnotationLayer(QCustomPlot *plot, const QString &layer,
                                 const ChartContent &content)
    : QCPLayerable(plot, layer), content(content) {}

bool AnnotationLayer::drawable(const GraphAnnotation &a) {
    return a.type == int(AnnotationType::Cross) || !a.text.isEmpty();
}

bool AnnotationLayer::isShown(int index) const {
    const auto it = content.annotations.constFind(index);
    return it != content.annotations.cend() && content.settings.showGraphAnnotations &&
           drawable(*it);
}

// Keeps annotations outside the visible range from spilling over the axis labels and titles.
QRect AnnotationLayer::clipRect() const {
    return mParentPlot->axisRect()->rect();
}

void AnnotationLayer::applyDefaultAntialiasingHint(QCPPainter *painter) const {
    applyAntialiasingHint(painter, mAntialiased, QCP::aeItems);
}

void AnnotationLayer::draw(QCPPainter *painter) {
    if (!content.settings.showGraphAnnotations)
        return;
    const QCPAxis *xAxis = mParentPlot->xAxis;
    const QCPAxis *yAxis = mParentPlot->yAxis;
    painter->setFont(mParentPlot->font());
    const QFontMetrics metrics(mParentPlot->font());
    for (const GraphAnnotation &a : content.annotations) {
        if (!drawable(a))
            continue;
        const double px = xAxis->coordToPixel(a.x);
        const double py = yAxis->coordToPixel(a.y);
        // A coordinate that is not a finite number has no place on the plot.
        if (!std::isfinite(px) || !std::isfinite(py))
            continue;
        // The text colour is black on a black plot by default: use the grid's.
        const QColor color = a.color.isValid() ? a.color : content.settings.graphForeColor;
        const bool cross = a.type == int(AnnotationType::Cross);
        if (cross) {
            painter->setPen(QPen(color, kCrossPen));
            painter->drawLine(QLineF(px - kCrossHalf, py, px + kCrossHalf, py));
            painter->drawLine(QLineF(px, py - kCrossHalf, px, py + kCrossHalf));
        }
        if (a.text.isEmpty())
            continue;
        // Qt breaks lines at a line feed, so "A\rB" is drawn as two lines.
        const QString text = QString(a.text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const int flags = Qt::TextDontClip | Qt::AlignTop | Qt::AlignHCenter;
        const QRect size = metrics.boundingRect(0, 0, 0, 0, flags, text);
        // Anchored by its left edge, centred on the point's level.
        const double left = px + (cross ? kTextAfterCross : 0);
        // A text 20 pixels high at py = 100 spans 90 to 110.
        const QRectF box(left, py - size.height() / 2.0, size.width(), size.height());
        painter->setPen(QPen(color));
        painter->drawText(box, flags, text);
    }
}

} // namespace lx742
