/*
 * Lays out MDI child windows inside a rectangle, as a grid or as a cascade. Both layouts compute a
 * wanted rectangle per child and pass it to placeChild, which applies the minimum size and the
 * area's limits. A caller can choose the children and shrink the rectangle beforehand; the layouts
 * skip no child they are given.
 */
#include "forms/shell/WindowArrangement.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <cmath>

namespace lx742 {

namespace {

void placeChild(QMdiSubWindow *child, QRect rect, const QRect &area) {
    if (child->isMaximized())
        child->showNormal();
    rect.setSize(rect.size().expandedTo(child->minimumSizeHint()));
    // Left and top are corrected last, so a child larger than the area overhangs right and below
    // while its top left corner stays inside.
    rect.moveRight(std::min(rect.right(), area.right()));
    rect.moveBottom(std::min(rect.bottom(), area.bottom()));
    rect.moveLeft(std::max(rect.left(), area.left()));
    rect.moveTop(std::max(rect.top(), area.top()));
    child->setGeometry(rect);
}

} // namespace

QRect besideWindow(const QRect &area, const QRect &kept) {
    const QRect k = kept.intersected(area);
    if (k.isEmpty())
        return area;
    // QRect edges are inclusive, hence - 1 and + 1. A kept window touching an edge of area leaves
    // an invalid strip there, counted as 0.
    const QRect strips[] = {
        QRect(QPoint(area.left(), area.top()), QPoint(k.left() - 1, area.bottom())),
        QRect(QPoint(k.right() + 1, area.top()), QPoint(area.right(), area.bottom())),
        QRect(QPoint(area.left(), area.top()), QPoint(area.right(), k.top() - 1)),
        QRect(QPoint(area.left(), k.bottom() + 1), QPoint(area.right(), area.bottom())),
    };
    const auto size = [](const QRect &r) {
        return r.isValid() ? qint64(r.width()) * r.height() : qint64(0);
    };
    const QRect *best =
        std::max_element(std::begin(strips), std::end(strips),
                         [&size](const QRect &a, const QRect &b) { return size(a) < size(b); });
    return size(*best) > 0 ? *best : area;
}

QList<QMdiSubWindow *> arrangedChildren(const QMdiArea &area) {
    QList<QMdiSubWindow *> children;
    for (QMdiSubWindow *child : area.subWindowList(QMdiArea::CreationOrder))
        if (!child->isHidden() && !child->isMinimized())
            children << child;
    return children;
}

void tileWindows(const QList<QMdiSubWindow *> &children, const QRect &area) {
    if (children.isEmpty())
        return;
    const int n = int(children.size());
    const int columns = int(std::ceil(std::sqrt(double(n))));
    const int rows = (n + columns - 1) / columns;
    for (int i = 0; i < n; ++i) {
        const int row = i / columns, column = i % columns;
        const int inRow = row == rows - 1 ? n - row * columns : columns;
        // Five children make 3 columns and 2 rows, the last row halved. Multiplying before
        // dividing spreads the remainder: 100 pixels in 3 columns become 33, 33 and 34.
        const int left = area.left() + area.width() * column / inRow;
        const int right = area.left() + area.width() * (column + 1) / inRow;
        const int top = area.top() + area.height() * row / rows;
        const int bottom = area.top() + area.height() * (row + 1) / rows;
        placeChild(children[i], QRect(left, top, right - left, bottom - top), area);
    }
}

void cascadeWindows(const QList<QMdiSubWindow *> &children, const QRect &area, int step) {
    const int n = int(children.size());
    // With 3 children and step 20, a width of 400 leaves 360, so the last ends at the area's edge.
    // Many children can make this negative; placeChild raises it to the minimum.
    const QSize size(area.width() - step * (n - 1), area.height() - step * (n - 1));
    for (int i = 0; i < n; ++i) {
        placeChild(children[i], QRect(area.topLeft() + QPoint(step * i, step * i), size), area);
        children[i]->raise();
    }
}

} // namespace lx742
