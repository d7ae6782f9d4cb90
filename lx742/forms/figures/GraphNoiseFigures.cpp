#include "forms/figures/GraphNoiseFigures.h"

#include "forms/graph/Ugraph.h"

namespace lx742 {

GraphNoiseFigures graphNoiseFigures(const TfrmGraph &graph, const NoiseFigureSettings &settings) {
    GraphNoiseFigures g;
    g.settings = settings;
    g.readings = graph.noiseReadings(settings.betweenCursors);
    const NoiseFigureOptions options = settings.options();
    g.figures = noiseFigures(g.readings, options);
    for (const NoiseCriterion &c : options.criteria)
        g.doses.push_back({c, doseCurve(g.readings, c)});
    return g;
}

} // namespace lx742
