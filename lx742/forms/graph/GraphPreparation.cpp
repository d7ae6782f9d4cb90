/*
 * Readies a chart for new data in layers: first a saved template, if there is one, then the
 * scales, subsets and point capacity of the shape, and last the built-in look where no template
 * was found. Later layers win, so a template never overrides the shape's Y scale. ResetGraph
 * applies the shape alone. The installed template is made from the same built-in look, so the two
 * agree.
 */
#include "forms/graph/GraphPreparation.h"

#include "chart/Chart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lx742 {

namespace {

constexpr double kNullY = 9999.0;

// Changes a copy of the settings and sets it back, so what is not named here stays as the template
// or earlier use left it.
void applyShape(Chart &chart, const GraphShape &shape) {
    ChartSettings s = chart.settings();
    s.nullValueY = kNullY;
    s.manualScaleY = true;
    s.manualMinY = shape.minY;
    s.manualMaxY = shape.maxY;
    // With minX 0 the maximum is not looked at either: a shape of 0 to 60 leaves the X scaling
    // alone.
    if (shape.minX != 0) {
        s.manualScaleX = true;
        s.manualMinX = shape.minX;
        s.manualMaxX = shape.maxX;
    }
    chart.setSettings(s);
    chart.setSubsets(shape.subsets);
    chart.setPoints(shape.points);
    for (int subset = 0; subset < shape.subsets; ++subset)
        chart.clearSubset(subset);
}

// Touches no scales, which is why it can follow applyShape without undoing it.
ChartSettings builtInLook(ChartSettings s) {
    s.showVertLineAnnotations = true;
    s.showGraphAnnotations = true;
    s.gridStyle = GridStyle::Dot;
    s.mainTitle = "";
    s.subTitle = " ";
    s.xAxisLabel = "Time";
    s.allowZooming = ZoomMode::HorizontalPlusVertical;
    s.graphForeColor = QColor(190, 190, 190);
    s.graphBackColor = QColor(0, 0, 0);
    s.deskColor = QColor(190, 190, 190);
    s.textColor = QColor(0, 0, 0);
    s.subsetLineColors = {QColor(255, 255, 0), QColor(255, 0, 0)};
    s.yAxisColor = QColor(255, 0, 0);
    return s;
}

} // namespace

QString graphFileErrorText(GraphFile::LoadResult result, const QString &path) {
    const QString name = QDir::toNativeSeparators(path);
    switch (result) {
    case GraphFile::LoadResult::Ok:
        return {};
    case GraphFile::LoadResult::CannotOpen:
        return QString("Cannot open file \"%1\".").arg(name);
    case GraphFile::LoadResult::PrefixMissing:
    case GraphFile::LoadResult::NegativeLength:
    case GraphFile::LoadResult::BlockTruncated:
        return QString("The file \"%1\" ends before the graph it announces.").arg(name);
    case GraphFile::LoadResult::TooLarge:
        return notAGraphFileText(path);
    // Leaves the switch for the general text below, which also answers a value outside the listed
    // ones.
    case GraphFile::LoadResult::ReadFailed:
        break;
    }
    return QString("Cannot read file \"%1\".").arg(name);
}

QString notAGraphFileText(const QString &path) {
    return QString("The file \"%1\" does not hold a graph of this program.")
        .arg(QDir::toNativeSeparators(path));
}

// A missing template is no error, while one that exists but fails to load returns before the chart
// is changed. The weighting is read ahead of restoreState, which may replace it, and put back
// afterwards.
QString PrepareGraph(Chart &chart, const GraphShape &shape, const QString &templatePath) {
    const QString &path = templatePath;
    bool fromTemplate = false;
    if (QFile::exists(path)) {
        QByteArray block;
        const GraphFile::LoadResult loaded = GraphFile::load(path, block);
        if (loaded != GraphFile::LoadResult::Ok)
            return graphFileErrorText(loaded, path);
        // A block the chart refuses leaves it as it was. The template gives
        // the look, not what the levels were measured with.
        const Weighting weighting = chart.weighting();
        if (!chart.restoreState(block))
            return notAGraphFileText(path);
        chart.setWeighting(weighting);
        fromTemplate = true;
    }
    applyShape(chart, shape);
    if (!fromTemplate)
        chart.setSettings(builtInLook(chart.settings()));
    chart.refresh();
    return {};
}

void ResetGraph(Chart &chart, const GraphShape &shape) {
    applyShape(chart, shape);
    chart.refresh();
}

// No shape is applied, so scales and capacity are those of a new chart.
QByteArray builtInTemplateState() {
    Chart chart;
    chart.setSettings(builtInLook(chart.settings()));
    return chart.saveState();
}

} // namespace lx742
