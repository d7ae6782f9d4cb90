#pragma once

#include "files/GraphFile.h"

#include <QString>

namespace lx742 {

class Chart;

// What a graph is prepared for: its subsets, Y scale, X scale (minX 0 keeps
// the chart's own X scaling) and point capacity.
struct GraphShape {
    int subsets = 1;
    float maxY = 130;
    float minY = 30;
    double maxX = 0;
    double minX = 0;
    int points = 0;
};

// Why a graph file could not be read, in the words the user sees.
QString graphFileErrorText(GraphFile::LoadResult result, const QString &path);
QString notAGraphFileText(const QString &path);

// Prepares a chart for new data, starting from the template at templatePath
// when there is one and from the built-in look otherwise. A template that cannot be read
// stops the preparation, leaves the chart as it was and gives the message to
// show; an empty text means the chart is prepared. The chart keeps its
// weighting: whoever puts the new levels in names theirs.
QString PrepareGraph(Chart &chart, const GraphShape &shape, const QString &templatePath);
// The same for a chart already in use: no template, no built-in look.
void ResetGraph(Chart &chart, const GraphShape &shape);

// The state of an empty chart in the built-in look: the graph template that
// is installed with the program.
QByteArray builtInTemplateState();

} // namespace lx742
