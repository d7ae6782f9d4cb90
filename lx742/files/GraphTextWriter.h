#pragma once

#include "LineRange.h"
#include "TextLineLoop.h"
#include "graph/GraphPoints.h"
#include "link/Progress.h"
#include "settings/Conventions.h"

#include <QByteArray>
#include <QString>

namespace lx742 {

// Writes the points of a chart as text, one point a line: date, time and
// level joined by the separator (TAB for .txt, ',' for .csv), CR LF after
// every line, in the system's 8-bit encoding.
class GraphTextWriter {
public:
    using Outcome = TextWriteOutcome;
    using Result = TextWriteResult;

    GraphTextWriter(const Conventions &conventions, char separator);

    // One line of the file for a point, its CR LF included.
    QByteArray graphLine(double x, float y) const;

    // Lines range.from..range.to (1-based: line k holds point k - 1); stops
    // before a point whose X is exactly 0, which never received data. A range
    // whose first point has none (or that is empty) touches no file.
    Result WriteGraphText(const GraphPoints &points, const QString &fileName, LineRange range,
                          Progress *progress = nullptr) const;

private:
    QString dateText(double x, qint64 day) const;

    Conventions conventions_;
    QLocale plainLocale_;
    char separator_;
    // The date text of the day written last: a graph's points mostly share their day.
    mutable qint64 cachedDay_ = -1;
    mutable QString cachedDate_;
};

} // namespace lx742
