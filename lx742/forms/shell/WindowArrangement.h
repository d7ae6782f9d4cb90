#pragma once

#include <QRect>

namespace lx742 {

// Where Tile and Cascade lay the windows when one stays as it is (the control
// panel): the largest of the strips of area left of, right of, above and
// below it. The whole area when it lies outside.
QRect besideWindow(const QRect &area, const QRect &kept);

} // namespace lx742
