/*
 * Cuts the area into four overlapping strips around the kept window's visible part and picks the
 * one with the most pixels.
 */
#include "forms/shell/WindowArrangement.h"

#include <algorithm>

namespace lx742 {

QRect besideWindow(const QRect &area, const QRect &kept) {
    const QRect k = kept.intersected(area);
    if (k.isEmpty())
        return area;
    const QRect strips[] = {
        QRect(QPoint(area.left(), area.top()), QPoint(k.left() - 1, area.bottom())),
        QRect(QPoint(k.right() + 1, area.top()), QPoint(area.right(), area.bottom())),
        QRect(QPoint(area.left(), area.top()), QPoint(area.right(), k.top() - 1)),
        QRect(QPoint(area.left(), k.bottom() + 1), QPoint(area.right(), area.bottom())),
    };
    // A kept window of 200 by 300 in the top left of 1000 by 600 gives 0, 480000, 0 and 300000, so
    // the right strip wins.
    const auto size = [](const QRect &r) {
        return r.isValid() ? qint64(r.width()) * r.height() : qint64(0);
    };
    const QRect *best =
        std::max_element(std::begin(strips), std::end(strips),
                         [&size](const QRect &a, const QRect &b) { return size(a) < size(b); });
    return size(*best) > 0 ? *best : area;
}

} // namespace lx742
