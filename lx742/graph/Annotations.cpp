/*
 * Adds, lists and erases annotations whose contents live in the store; the class itself keeps only
 * the click mode and the counter that yields the next index. Erasing blanks an entry and leaves
 * the counter alone, so the other indices in a list from eraseList stay valid while eraseRows
 * works through it.
 */
#include "Annotations.h"

#include <algorithm>

namespace lx742 {

std::optional<QPoint> Annotations::clickPoint(QPoint mouse) const {
    // The text pointer's tip, and the centre of the 32 x 32 cross.
    if (AnnotationMode == kTextMode)
        return mouse + QPoint(1, 7);
    if (AnnotationMode == kCrossMode)
        return mouse + QPoint(15, 15);
    return std::nullopt;
}

int Annotations::addText(AnnotationStore &store, double x, double y, const QString &text) {
    // The counter is raised before use: from its initial 4, the first annotation takes index 5,
    // which is kFirstListed.
    store.setAnnotation(++AnnotationCount, {Annotation::kText, x, y, text});
    return AnnotationCount;
}

int Annotations::addCross(AnnotationStore &store, double x, double y) {
    store.setAnnotation(++AnnotationCount, {Annotation::kCross, x, y, QString()});
    return AnnotationCount;
}

std::vector<Annotations::EraseRow> Annotations::eraseList(const AnnotationStore &store) const {
    std::vector<EraseRow> rows;
    for (int i = kFirstListed; i <= AnnotationCount; ++i) {
        const Annotation a = store.annotation(i);
        if (a.type == Annotation::kCross)
            rows.push_back({i, a.x, "X"});
        else if (!a.text.isEmpty())
            rows.push_back({i, a.x, a.text});
    }
    return rows;
}

void Annotations::eraseRows(AnnotationStore &store, const std::vector<EraseRow> &list, int firstRow,
                            int lastRow) {
    // Rows outside the list are clipped, so an empty list or a reversed range erases nothing.
    const int last = std::min(lastRow, int(list.size()));
    for (int row = std::max(firstRow, 1); row <= last; ++row) {
        const int index = list[row - 1].annotationIndex;
        Annotation a = store.annotation(index);
        // The store has no removal. A text without contents is not shown, and eraseList skips it,
        // so a cross has to change its type as well.
        a.type = Annotation::kText;
        a.text.clear();
        store.setAnnotation(index, a);
    }
}

void Annotations::clearRealTime(AnnotationStore &store) {
    for (int i = kFirstCleared; i <= AnnotationCount; ++i) {
        Annotation a = store.annotation(i);
        a.x = 0;
        a.y = 0;
        store.setAnnotation(i, a);
    }
    AnnotationCount = kFirstCleared;
}

} // namespace lx742
