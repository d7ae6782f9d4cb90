#pragma once

#include <QList>
#include <QRect>

class QMdiArea;
class QMdiSubWindow;

namespace lx742 {

// Where Tile and Cascade lay the windows when one stays as it is (the control
// panel): the largest of the strips of area left of, right of, above and
// below it. The whole area when it lies outside.
QRect besideWindow(const QRect &area, const QRect &kept);

// The children Tile and Cascade arrange: shown and not minimised.
QList<QMdiSubWindow *> arrangedChildren(const QMdiArea &area);

// Tile and Cascade work within the workspace as it is: Qt's own let the
// workspace grow to the children's minimum sizes (and so push the main
// window past the screen), and its cascade shrinks graphs to their hints.
// A child never gets smaller than its content allows; one larger than its
// place moves back inside area, over its neighbours.

// children in rows and columns over area, the last row sharing its width
// among the children left for it.
void tileWindows(const QList<QMdiSubWindow *> &children, const QRect &area);
// Each child step lower and to the right of the one before, all as large as
// area leaves them, the last on top.
void cascadeWindows(const QList<QMdiSubWindow *> &children, const QRect &area, int step);

} // namespace lx742
