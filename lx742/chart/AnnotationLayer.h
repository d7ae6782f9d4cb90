#pragma once

// Private to the chart layer: draws every graph annotation of a chart in one
// pass. One plot item per annotation made adding and removing them cost time
// in proportion to how many there were, so a file with many froze the chart.

#include "chart/ChartContent.h"

#include <qcustomplot.h>

namespace lx742 {

class AnnotationLayer : public QCPLayerable {
public:
    AnnotationLayer(QCustomPlot *plot, const QString &layer, const ChartContent &content);

    // Whether the annotation at index is drawn: it exists, annotations are
    // shown, and it is a cross or has a text.
    bool isShown(int index) const;

protected:
    QRect clipRect() const override;
    void applyDefaultAntialiasingHint(QCPPainter *painter) const override;
    void draw(QCPPainter *painter) override;

private:
    static bool drawable(const GraphAnnotation &annotation);

    const ChartContent &content;
};

} // namespace lx742
