#pragma once

#include "chart/ChartSettings.h"
#include "graph/Weighting.h"

#include <QColor>
#include <QMap>
#include <QString>

#include <vector>

namespace lx742 {

enum class AnnotationType { Text = 0, Cross = 2 };

// A note placed in data coordinates; a text annotation with an empty text is
// how an erased annotation looks, and is not drawn.
struct GraphAnnotation {
    int type = int(AnnotationType::Text);
    double x = 0;
    double y = 0;
    QString text;
    QColor color; // invalid: the chart's text colour

    bool operator==(const GraphAnnotation &o) const {
        return type == o.type && x == o.x && y == o.y && text == o.text && color == o.color;
    }
};

// A vertical line at x with a text of lines separated by "\n"; a leading
// placement code such as "|t" is accepted and not shown.
struct LineCursor {
    bool set = false;
    double x = 0;
    QString text;

    bool operator==(const LineCursor &o) const {
        return set == o.set && x == o.x && text == o.text;
    }
};

struct Subset {
    std::vector<double> x;
    std::vector<float> y;

    bool operator==(const Subset &o) const { return x == o.x && y == o.y; }
};

// The chart's complete state: what a graph file keeps.
struct ChartContent {
    ChartSettings settings;
    int points = 0;
    std::vector<Subset> subsets; // each holds `points` values
    QMap<int, GraphAnnotation> annotations;
    LineCursor cursors[2];
    // What the levels were measured with: it names the graph's Leq and SEL.
    Weighting weighting = Weighting::Unknown;

    bool operator==(const ChartContent &o) const {
        return settings == o.settings && points == o.points && subsets == o.subsets &&
               annotations == o.annotations && cursors[0] == o.cursors[0] &&
               cursors[1] == o.cursors[1] && weighting == o.weighting;
    }
};

} // namespace lx742
