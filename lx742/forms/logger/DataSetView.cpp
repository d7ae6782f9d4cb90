/*
 * Puts the data set store into the graph window: one list row per set, and one set at a time on
 * the chart. The store keeps its per-set figures in parallel arrays indexed by set, and the
 * readings of all sets in shared arrays where firstReading() marks a set's start. ShowDataSet()
 * must load the points before it fills in the figures, because the extremes are read back from the
 * chart.
 */
#include "forms/logger/DataSetView.h"

#include "forms/graph/GraphPreparation.h"
#include "forms/graph/Ugraph.h"
#include "graph/DateTimeValue.h"
#include "graph/GraphStatistics.h"
#include "graph/GraphText.h"
#include "logger/DataSetStore.h"
#include "settings/Conventions.h"

#include <algorithm>

namespace lx742 {

// Minutes are not carried into hours and the two digits are a minimum: 125 gives "02:05", 3600
// gives "60:00" and 6000 gives "100:00".
QString intervalText(int seconds) {
    return QString("%1:%2")
        .arg(seconds / 60, 2, 10, QChar('0'))
        .arg(seconds % 60, 2, 10, QChar('0'));
}

void FillDataSetsList(TfrmGraph &graph, const DataSetStore &store, const Conventions &conventions) {
    QList<QStringList> rows;
    for (int k = 0; k < store.size(); ++k) {
        const QDateTime start = fromDateTimeValue(store.SetStart[k]);
        rows << QStringList{QString::number(k + 1),
                            conventions.locale.toString(start.date(), conventions.shortDateFormat),
                            start.time().toString("HH:mm:ss"),
                            intervalText(store.SetInterval[k]),
                            QString::number(store.SetCount[k]),
                            DataSetStore::isWeightingA(store.SetWeighting[k]) ? "A" : "C"};
    }
    graph.showDataSets(rows);
}

void ShowDataSet(TfrmGraph &graph, const DataSetStore &store, int k,
                 const Conventions &conventions) {
    if (k < 0 || k >= store.size())
        return;
    const int first = store.firstReading(k);
    const int n = store.SetCount[k];
    const double start = store.SetStart[k];
    // The interval is in seconds, the time axis in days.
    const double step = store.SetInterval[k] / kSecondsPerDay;

    GraphShape shape;
    shape.minX = start;
    // The axis covers n whole intervals: 12 readings at 5 seconds give 60 seconds.
    shape.maxX = start + n * step;
    shape.points = n;
    graph.reset(shape);
    graph.refreshChart();
    graph.setPointBlock(store.Times.data() + first, store.Levels.data() + first, n);

    GraphStatisticTexts texts;
    texts.startTime = timeStampText(start, conventions);
    texts.samplingRate = QString::number(store.SetInterval[k]);
    // An index outside the set gives empty texts, so the chart is not asked for a point it does
    // not have.
    texts.dataNo = QString::number(n);
    // The figures are read back from the chart: the levels it draws.
    const auto point = [&](int i, std::optional<QString> &level, std::optional<QString> &time) {
        const bool inRange = i >= 0 && i < n;
        level = inRange ? levelText(graph.pointY(i), conventions.locale) : QString();
        time = inRange ? timeStampText(graph.pointX(i), conventions) : QString();
    };
    // The stored positions count from the set's own first reading, as the chart's points do.
    point(store.SetMaxIndex[k], texts.max, texts.maxTime);
    point(store.SetMinIndex[k], texts.min, texts.minTime);
    texts.avgAll = levelText(store.SetAverage[k], conventions.locale);
    graph.showStatistics(texts);
    graph.setWeighting(DataSetStore::isWeightingA(store.SetWeighting[k]) ? Weighting::A
                                                                          : Weighting::C);

    std::vector<int> outOfRange;
    // Replaced holds positions in the shared arrays and must be sorted ascending for this search.
    // With first 100 and n 50, the entries 40, 100, 149 and 150 give the points 0 and 49.
    const auto from = std::lower_bound(store.Replaced.begin(), store.Replaced.end(), first);
    for (auto i = from; i != store.Replaced.end() && *i < first + n; ++i)
        outOfRange.push_back(*i - first);
    graph.setOutOfRangePoints(std::move(outOfRange));

    SliderPlacement slider;
    slider.minimum = 0;
    slider.maximum = n;
    // Whole-number division: 10 readings put the cursors at 3 and 6, a single reading puts both at
    // 0.
    slider.value1 = n / 3;
    slider.value2 = 2 * n / 3;
    graph.placeSlider(slider);
    graph.refreshChart();
}

} // namespace lx742
