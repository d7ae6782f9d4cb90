#pragma once

#include "GraphPoints.h"
#include "settings/Conventions.h"

#include <QString>

namespace lx742 {

// Figures of a whole graph. An empty graph gives zeros and the starting
// extremes, without dividing by its count.
struct WholeGraphFigures {
    double startX = 0;
    double samplingRate = 0; // seconds: the span divided by the number of points
    int count = 0;
    double average = 0;
    float maximum = -9999.0f;
    int maximumIndex = -1;
    double maximumX = 0;
    float minimum = 9999.0f;
    int minimumIndex = -1;
    double minimumX = 0;
};

// Figures of the stretch between the two line cursors, both ends included.
struct CursorFigures {
    int lo = 0;
    int hi = 0;
    float maximum = -99999.0f;
    double maximumX = 0;
    float minimum = 99999.0f;
    double minimumX = 0;
    double average = 0;
};

// The two-thumb slider under a chart of count points.
struct SliderPlacement {
    int minimum = 0;
    int maximum = 0;
    int value1 = 0;
    int value2 = 0;
};

// The texts of a graph window's statistics fields.
struct StatisticFields {
    QString startTime, samplingRate, dataNo, avgAll;
    QString max, maxTime, min, minTime;
    QString cursorA, cursorATime, cursorB, cursorBTime;
    QString maxAB, maxABTime, minAB, minABTime, avgAB;
};

// Ties keep the earliest point.
WholeGraphFigures wholeGraphFigures(const GraphPoints &points);
// The cursors in either order; indexes outside the points read as X 0, Y 0.
CursorFigures betweenCursors(const GraphPoints &points, int cursorA, int cursorB);
// Range 0..count-1, thumbs at a third and at two thirds.
SliderPlacement sliderForCount(int count);

// The whole-graph fields (start time, sampling rate, count, average, extremes).
void fillWholeGraphFields(StatisticFields &fields, const WholeGraphFigures &figures,
                          const Conventions &conventions);
// The three "between A and B" fields with their times.
void fillCursorFields(StatisticFields &fields, const CursorFigures &figures,
                      const Conventions &conventions);
// The "Export Statistic" clipboard text: eleven lines, each ended by "\n".
QString exportStatisticText(const StatisticFields &fields);

} // namespace lx742
