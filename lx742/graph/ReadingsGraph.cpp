/*
 * Turns a table of text readings into the X and Y arrays of a chart, in two passes.
 * readingsGraphEnds reads only the first and last rows, which give the X limits or the reason
 * there can be no graph. fillReadingsGraph then converts every row, without looking at that
 * outcome itself. Rows count from 1 and the arrays from 0.
 */
#include "ReadingsGraph.h"

#include <algorithm>

namespace lx742 {

namespace {

using Fields = QStringView[ReadingTable::kColumns - 1];

// What a row's date and time read as together, for the message.
QString dateTimeText(const Fields &cells) {
    return cells[0].toString() + QLatin1Char(' ') + cells[1].toString();
}

} // namespace

// At least 1 even for a table without lines, so the last row is never below the first.
int readingRows(const ReadingTable &table) {
    return std::max(1, table.lineCount());
}

ReadingsGraph readingsGraphEnds(const ReadingTable &table, const DateTimeText &dates) {
    ReadingsGraph graph;
    Fields cells;
    table.fields(1, cells);
    if (cells[0].isEmpty()) {
        graph.outcome = ReadingsGraph::Outcome::NoData;
        return graph;
    }
    const int last = readingRows(table);
    double *ends[] = {&graph.minX, &graph.maxX};
    const int rows[] = {1, last};
    // On failure cells still holds the row that could not be read, which is the text the message
    // needs.
    for (int i = 0; i < 2; ++i) {
        table.fields(rows[i], cells);
        const std::optional<double> x = dates.read(cells[0], cells[1]);
        if (!x) {
            graph.outcome = ReadingsGraph::Outcome::EndsUnreadable;
            graph.unreadableText = dateTimeText(cells);
            return graph;
        }
        *ends[i] = *x;
    }
    return graph;
}

void fillReadingsGraph(ReadingsGraph &graph, const ReadingTable &table, const DateTimeText &dates,
                       float nullValue, WriteProgress *progress) {
    const int rows = readingRows(table);
    graph.x.assign(size_t(rows), 0.0);
    // A row with an unreadable date keeps X 0 and the null value; one with only an unreadable
    // level keeps its time.
    graph.y.assign(size_t(rows), nullValue);
    if (progress)
        progress->start(rows);
    const QLocale &locale = dates.conventions().locale;
    Fields cells;
    // Graphing has no Cancel: the progress only shows how far it is.
    for (int row = 1; row <= rows; ++row) {
        if (progress)
            progress->advance();
        table.fields(row, cells);
        const std::optional<double> x = dates.read(cells[0], cells[1]);
        if (!x)
            continue;
        graph.x[size_t(row - 1)] = *x;
        bool ok = false;
        const float y = locale.toFloat(cells[2], &ok);
        if (ok)
            graph.y[size_t(row - 1)] = y;
    }
}

} // namespace lx742
