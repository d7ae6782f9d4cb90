#include "chart/PlotPainting.h"

#include <qcustomplot.h>

#include <QPicture>

namespace lx742 {

void paintPlot(QCustomPlot &plot, QPainter *painter, const QRect &target) {
    QPicture picture;
    QCPPainter recorder(&picture);
    plot.toPainter(&recorder, target.width(), target.height());
    recorder.end();
    // A picture plays back scaled by the device's resolution over its own;
    // the target is in the painter's units already, so that scaling is undone.
    const QPaintDevice *device = painter->device();
    painter->save();
    painter->translate(target.topLeft());
    if (device && device->logicalDpiX() > 0 && device->logicalDpiY() > 0)
        painter->scale(double(picture.logicalDpiX()) / device->logicalDpiX(),
                       double(picture.logicalDpiY()) / device->logicalDpiY());
    painter->drawPicture(QPoint(0, 0), picture);
    painter->restore();
}

} // namespace lx742
