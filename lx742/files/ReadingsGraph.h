#pragma once

#include "files/ReadingTable.h"
#include "graph/DateTimeText.h"
#include "link/Progress.h"

#include <QString>
#include <vector>

namespace lx742 {

// A reading list turned into the points of a graph: row r gives point r - 1,
// X its date and time, Y its value (column 3, the system's decimal
// separator). A row whose date or time does not convert keeps X 0 and the
// null value; a row whose value does not convert keeps its X and the null value.
struct ReadingsGraph {
    enum class Outcome {
        Ready,
        NoData,         // row 1 has no date: "No data to graph !"
        EndsUnreadable, // the first or last row's date and time do not convert
    };
    Outcome outcome = Outcome::Ready;
    // With EndsUnreadable: the "date time" text that did not convert.
    QString unreadableText;
    // First and last row's date-time: the X scale.
    double minX = 0;
    double maxX = 0;
    std::vector<double> x;
    std::vector<float> y;
};

// The data rows of a list: its lines, or the one empty row of a list without any.
int readingRows(const ReadingTable &table);

// Checks row 1 and the last row; none of the points are converted yet and
// x and y stay empty.
ReadingsGraph readingsGraphEnds(const ReadingTable &table, const DateTimeText &dates);
// Converts every row into graph's points (graph from readingsGraphEnds, Ready):
// x and y get a point for each row, X 0 and the null value until converted.
// progress advances once a row and is asked after each whether to stop
// (the user has no Cancel; closing the windows stops it). False when it stopped.
bool fillReadingsGraph(ReadingsGraph &graph, const ReadingTable &table, const DateTimeText &dates,
                       float nullValue, Progress *progress = nullptr);

} // namespace lx742
