#pragma once

// Private to the chart layer: keeps one QCPGraph in step with a subset's
// arrays, appending in O(1) while points are written in index order and
// rebuilding only when an earlier point changes.

#include "chart/ChartContent.h"

class QCPGraph;

namespace lx742 {

class SubsetPlot {
public:
    explicit SubsetPlot(QCPGraph *graph) : graph(graph) {}

    QCPGraph *plot() const { return graph; }
    // Called after point i of `subset` was written (its old value is gone).
    void pointWritten(const Subset &subset, int points, int i, double nullY);
    void invalidate() { dirty = true; }
    // Brings the graph up to date when an out-of-order change made it stale.
    void sync(const Subset &subset, int points, double nullY);

private:
    void appendValid(double x, double y, bool gapBefore);

    QCPGraph *graph;
    bool dirty = true;
    // The graph reflects indices below `synced`; every index from `synced`
    // on is null.
    int synced = 0;
    bool haveValid = false;
    double lastKey = 0;
};

bool isNullPoint(float y, double nullY);

} // namespace lx742
