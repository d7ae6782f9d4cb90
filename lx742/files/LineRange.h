#pragma once

#include <QString>

namespace lx742 {

// The lines a text writer writes, 1-based and inclusive; from > to writes nothing.
struct LineRange {
    int from = 1;
    int to = 0;
};

// The range the user chose in the "Save File" window.
struct RangeChoice {
    enum class Outcome { Chosen, InvalidInteger };
    Outcome outcome = Outcome::Chosen;
    LineRange range;
};

// All lines: 1..last. Select: both texts are integers whose sign is dropped;
// the ends are put in order, the end is kept to last and a start of 0 becomes 1.
RangeChoice chooseRange(bool all, const QString &fromText, const QString &toText, int last);

} // namespace lx742
