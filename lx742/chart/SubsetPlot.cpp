/*
 * Feeds a subset's valid points to a graph and breaks the line where null ones lie between them.
 * pointWritten appends while indices and keys rise; a change it cannot append marks the plot
 * dirty, and the next sync rebuilds the data from the arrays. Until then further writes are
 * ignored, since the rebuild reads them anyway.
 */
#include "chart/SubsetPlot.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

namespace lx742 {

bool isNullPoint(float y, double nullY) {
    return std::isnan(y) || double(y) == nullY;
}

void SubsetPlot::appendValid(double x, double y, bool gapBefore) {
    // A NaN value between two points makes QCustomPlot break the line there.
    if (gapBefore)
        graph->data()->add(QCPGraphData(lastKey, qQNaN()));
    graph->data()->add(QCPGraphData(x, y));
    lastKey = x;
    haveValid = true;
}

void SubsetPlot::pointWritten(const Subset &subset, int points, int i, double nullY) {
    if (dirty)
        return;
    const float y = subset.y[size_t(i)];
    if (isNullPoint(y, nullY)) {
        // A null at or beyond synced alters nothing drawn; below it, a drawn point may have
        // vanished.
        if (i < synced)
            dirty = true;
        return;
    }
    const double x = subset.x[size_t(i)];
    if (i < synced || (haveValid && x < lastKey) || i >= points) {
        dirty = true;
        return;
    }
    // With synced at 3, writing index 5 means 3 and 4 are null, so a gap goes in first.
    appendValid(x, y, haveValid && i > synced);
    synced = i + 1;
}

void SubsetPlot::sync(const Subset &subset, int points, double nullY) {
    if (!dirty)
        return;
    QVector<QCPGraphData> data;
    data.reserve(points);
    bool sorted = true;
    bool gap = false;
    haveValid = false;
    synced = 0;
    for (int i = 0; i < points; ++i) {
        const float y = subset.y[size_t(i)];
        if (isNullPoint(y, nullY)) {
            // Leading nulls make no gap, as there is no point yet to break from.
            gap = haveValid;
            continue;
        }
        const double x = subset.x[size_t(i)];
        if (haveValid && x < lastKey)
            sorted = false;
        if (gap)
            data.append(QCPGraphData(lastKey, qQNaN()));
        data.append(QCPGraphData(x, y));
        lastKey = x;
        haveValid = true;
        gap = false;
        synced = i + 1;
    }
    if (!sorted)
        std::stable_sort(data.begin(), data.end(), qcpLessThanSortKey<QCPGraphData>);
    graph->data()->set(data, true);
    // After sorting, later appends must not fall below the largest key, which may not belong to
    // the last index.
    if (!data.isEmpty())
        lastKey = data.last().key;
    dirty = false;
}

} // namespace lx742
