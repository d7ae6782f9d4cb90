#pragma once

#include "graph/GraphPoints.h"

namespace lx742 {

// The real-time graph's chart as the recording writes it: count() is the
// chart's Points (the recording's capacity), X is days since 1899-12-30.
class SampleSink : public GraphPoints {
public:
    virtual void setPoints(int points) = 0;
    // Empties the data of subset 0.
    virtual void clearData() = 0;
    virtual void setPoint(int i, double x, float y) = 0;
    virtual double manualMaxX() const = 0;
    virtual void setManualMinX(double x) = 0;
    virtual void setManualMaxX(double x) = 0;
    // Redraws the chart after its data changed.
    virtual void refresh() = 0;
};

} // namespace lx742
