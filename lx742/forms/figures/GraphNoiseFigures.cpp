/*
 * Takes a graph's readings once and works out both the figures and the dose curves from them, so
 * the two agree.
 */
#include "forms/figures/GraphNoiseFigures.h"

#include "forms/graph/Ugraph.h"

namespace lx742 {

GraphNoiseFigures graphNoiseFigures(const TfrmGraph &graph, const NoiseFigureSettings &settings) {
    GraphNoiseFigures g;
    g.settings = settings;
    g.readings = graph.noiseReadings(settings.betweenCursors);
    const NoiseFigureOptions options = settings.options();
    g.figures = noiseFigures(g.readings, options);
    const std::vector<std::vector<DosePoint>> curves = doseCurves(g.readings, options.criteria);
    // Curve k is paired with criterion k by index alone, so doseCurves must return its curves in
    // the order of options.criteria.
    for (size_t k = 0; k < options.criteria.size(); ++k)
        g.doses.push_back({options.criteria[k], curves[k]});
    return g;
}

} // namespace lx742
