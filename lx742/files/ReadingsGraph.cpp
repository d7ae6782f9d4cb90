#include "ReadingsGraph.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace lx742 {

namespace {

using Fields = QStringView[ReadingTable::kColumns - 1];

// What a row's date and time read as together, for the message.
QString dateTimeText(const Fields &cells) {
    return cells[0].toString() + QLatin1Char(' ') + cells[1].toString();
}

// A value as plain digits with at most one decimal separator, the common
// case, read without the locale's parser, which costs about a microsecond a
// value. Up to 15 digits the integer and its power of ten are exact doubles,
// so one division rounds like the locale's own conversion; anything else
// (a plus sign, group separators, exponents, more digits) goes to the locale.
std::optional<float> plainValue(QStringView text, QChar decimalPoint) {
    qint64 digits = 0;
    int count = 0;
    int decimals = -1;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    for (qsizetype i = negative ? 1 : 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch >= u'0' && ch <= u'9') {
            if (++count > 15)
                return std::nullopt;
            digits = digits * 10 + (ch.unicode() - u'0');
            if (decimals >= 0)
                ++decimals;
        } else if (ch == decimalPoint && decimals < 0 && count > 0) {
            decimals = 0;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0 || decimals == 0)
        return std::nullopt;
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double value = double(digits) / kPowers[std::max(decimals, 0)];
    return float(negative ? -value : value);
}

} // namespace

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

bool fillReadingsGraph(ReadingsGraph &graph, const ReadingTable &table, const DateTimeText &dates,
                       float nullValue, Progress *progress) {
    const int rows = readingRows(table);
    graph.x.assign(size_t(rows), 0.0);
    graph.y.assign(size_t(rows), nullValue);
    if (progress)
        progress->started(rows);
    const QLocale &locale = dates.conventions().locale;
    const QString point = locale.decimalPoint();
    const QString minus = locale.negativeSign();
    // Where the locale writes another minus sign or a longer separator, it reads every value
    // itself.
    const bool plain = point.size() == 1 && minus == QLatin1String("-");
    Fields cells;
    for (int row = 1; row <= rows; ++row) {
        if (progress) {
            progress->advanced(row);
            if (progress->cancelRequested())
                return false;
        }
        table.fields(row, cells);
        const std::optional<double> x = dates.read(cells[0], cells[1]);
        if (!x)
            continue;
        graph.x[size_t(row - 1)] = *x;
        if (const std::optional<float> y = plain ? plainValue(cells[2], point[0]) : std::nullopt) {
            graph.y[size_t(row - 1)] = *y;
            continue;
        }
        // The locale takes "nan" and "inf" too: no level a chart could draw.
        bool ok = false;
        const float y = locale.toFloat(cells[2], &ok);
        if (ok && std::isfinite(y))
            graph.y[size_t(row - 1)] = y;
    }
    return true;
}

} // namespace lx742
