#include "forms/logger/DataSetView.h"

#include "forms/graph/GraphPreparation.h"
#include "forms/graph/TwoThumbSlider.h"
#include "forms/graph/Ugraph.h"
#include "chart/Chart.h"
#include "graph/DateTimeValue.h"
#include "graph/GraphText.h"
#include "logger/DataSetStore.h"
#include "settings/Conventions.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace lx742 {

namespace {

void setCell(QTableWidget &grid, int row, int column, const QString &text) {
    if (QTableWidgetItem *item = grid.item(row, column))
        item->setText(text);
    else
        grid.setItem(row, column, new QTableWidgetItem(text));
}

// The designed widths are kept where the texts fit; the system's fonts and
// date format may need more. The first row stands for all: its texts are as
// long as any other row's.
void fitColumns(QTableWidget &grid) {
    const QFontMetrics metrics(grid.font());
    const QFontMetrics headerMetrics(grid.horizontalHeader()->font());
    constexpr int kPadding = 12;
    for (int c = 0; c < grid.columnCount(); ++c) {
        int wanted = 0;
        if (const QTableWidgetItem *header = grid.horizontalHeaderItem(c))
            wanted = headerMetrics.horizontalAdvance(header->text());
        if (const QTableWidgetItem *item = grid.item(0, c))
            wanted = std::max(wanted, metrics.horizontalAdvance(item->text()));
        grid.setColumnWidth(c, std::max(grid.columnWidth(c), wanted + kPadding));
    }
}

} // namespace

QString intervalText(int seconds) {
    return QString("%1:%2")
        .arg(seconds / 60, 2, 10, QChar('0'))
        .arg(seconds % 60, 2, 10, QChar('0'));
}

void FillDataSetsList(TfrmGraph &graph, const DataSetStore &store, const Conventions &conventions) {
    QTableWidget &grid = *graph.Grid2;
    const int count = store.size();
    grid.clearContents();
    grid.setRowCount(std::max(count, 1));
    for (int k = 0; k < count; ++k) {
        const QDateTime start = fromDateTimeValue(store.SetStart[k]);
        setCell(grid, k, 0, QString::number(k + 1));
        setCell(grid, k, 1, conventions.locale.toString(start.date(), conventions.shortDateFormat));
        setCell(grid, k, 2, start.time().toString("HH:mm:ss"));
        setCell(grid, k, 3, intervalText(store.SetInterval[k]));
        setCell(grid, k, 4, QString::number(store.SetCount[k]));
        setCell(grid, k, 5, DataSetStore::isWeightingA(store.SetWeighting[k]) ? "A" : "C");
    }
    grid.clearSelection();
    if (count > 0)
        grid.setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 4), true);
    fitColumns(grid);
}

void ShowDataSet(TfrmGraph &graph, const DataSetStore &store, int k,
                 const Conventions &conventions) {
    if (k < 0 || k >= store.size())
        return;
    const int first = store.firstReading(k);
    const int n = store.SetCount[k];
    const double start = store.SetStart[k];
    const double step = store.SetInterval[k] / kSecondsPerDay;
    Chart &chart = *graph.Chart1;

    GraphShape shape;
    shape.minX = start;
    shape.maxX = start + n * step;
    shape.points = n;
    ResetGraph(chart, shape);
    chart.refresh();
    chart.setPointBlock(0, store.Times.data() + first, store.Levels.data() + first, n);

    graph.txtStartTime->setText(timeStampText(start, conventions));
    graph.txtSamplingRate->setEditText(QString::number(store.SetInterval[k]));
    graph.txtDataNo->setText(QString::number(n));
    // The figures are read back from the chart: the levels it draws.
    const auto showPoint = [&](int i, QLabel *level, QLabel *time) {
        if (i < 0 || i >= n) {
            level->clear();
            time->clear();
            return;
        }
        level->setText(levelText(chart.y(0, i), conventions.locale));
        time->setText(timeStampText(chart.x(0, i), conventions));
    };
    showPoint(store.SetMaxIndex[k], graph.txtMax, graph.txtMaxTime);
    showPoint(store.SetMinIndex[k], graph.txtMin, graph.txtMinTime);
    graph.txtAvgAll->setText(levelText(store.SetAverage[k], conventions.locale));

    graph.Slider1->setRange(0, n);
    graph.Slider1->setValue1(n / 3);
    graph.Slider1->setValue2(2 * n / 3);
    chart.refresh();
}

} // namespace lx742
