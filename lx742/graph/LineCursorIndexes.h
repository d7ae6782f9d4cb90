#pragma once

namespace lx742 {

// The point indexes of the two line cursors, shared by every graph window:
// the last slider moved wins.
struct LineCursorIndexes {
    int CursorAIndex = 0;
    int CursorBIndex = 0;
};

} // namespace lx742
