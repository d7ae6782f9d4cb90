#pragma once

#include "graph/FigurePictures.h"
#include "graph/NoiseFigures.h"
#include "session/NoiseFigureSettings.h"

#include <QString>
#include <vector>

class TfrmGraph;

namespace lx742 {

// A criterion's dose as it built up, for the dose picture.
struct DoseCurve {
    NoiseCriterion criterion;
    std::vector<DosePoint> points;
};

// The noise figures of a graph window with the settings they were worked out with.
struct GraphNoiseFigures {
    NoiseFigureSettings settings;
    NoiseReadings readings;
    NoiseFigures figures;
    std::vector<DoseCurve> doses; // one per criterion, in order
};

// The figures of graph's readings (the whole graph's or those between its
// cursors, as the settings say).
GraphNoiseFigures graphNoiseFigures(const TfrmGraph &graph, const NoiseFigureSettings &settings);

} // namespace lx742
