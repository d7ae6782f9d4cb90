#pragma once

#include "AnnotationStore.h"

#include <QPoint>
#include <optional>
#include <vector>

namespace lx742 {

// The user annotations of all graph windows: one click mode and one counter
// shared by every chart, so each new annotation takes the next index whichever
// window it lands on.
class Annotations {
public:
    static constexpr int kNormal = -99;
    static constexpr int kTextMode = 0;
    static constexpr int kCrossMode = 2;
    // The erase list starts here; Clear of the real-time graph starts at 3.
    static constexpr int kFirstListed = 5;
    static constexpr int kFirstCleared = 3;

    // One row of the erase list: "NO" is the row number, 1-based.
    struct EraseRow {
        int annotationIndex = 0;
        double x = 0; // shown as a time stamp
        QString contents;
    };

    int AnnotationMode = kNormal;
    int AnnotationCount = 4;

    // Where a click in the current mode puts the annotation: the point that
    // the mode's mouse pointer shows. None in normal mode.
    std::optional<QPoint> clickPoint(QPoint mouse) const;

    // Each takes index AnnotationCount + 1 and returns it. A text may be empty.
    int addText(AnnotationStore &store, double x, double y, const QString &text);
    int addCross(AnnotationStore &store, double x, double y);

    // Crosses and annotations with text, from index 5 up to the counter.
    std::vector<EraseRow> eraseList(const AnnotationStore &store) const;
    // Erases the annotations of rows firstRow..lastRow (1-based) of list.
    static void eraseRows(AnnotationStore &store, const std::vector<EraseRow> &list, int firstRow,
                          int lastRow);
    // The real-time graph's Clear: annotations from index 3 up to the counter
    // move to X 0, Y 0, and the counter becomes 3.
    void clearRealTime(AnnotationStore &store);
};

} // namespace lx742
