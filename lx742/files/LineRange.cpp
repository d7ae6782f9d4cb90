/*
 * Gives either all lines or the range between two typed ends, which are parsed first, then ordered
 * and limited; a text that is no integer ends the choice before that.
 */
#include "LineRange.h"

#include <limits>
#include <optional>
#include <utility>

namespace lx742 {

namespace {

// A decimal integer with an optional sign and leading blanks, as a typed
// number reads; its size without the sign.
std::optional<int> unsignedInteger(const QString &text) {
    int i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        // isDigit also accepts the digits of other scripts, which the subtraction below would
        // misread.
        if (!text[i].isDigit() || text[i].unicode() > '9')
            return std::nullopt;
        value = value * 10 + (text[i].unicode() - '0');
        // Checked after each digit, so the 64-bit value cannot overflow: 2147483647 passes,
        // 2147483648 does not.
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    return int(value);
}

} // namespace

RangeChoice chooseRange(bool all, const QString &fromText, const QString &toText, int last) {
    RangeChoice choice;
    if (all) {
        choice.range = {1, last};
        return choice;
    }
    const std::optional<int> from = unsignedInteger(fromText);
    const std::optional<int> to = unsignedInteger(toText);
    if (!from || !to) {
        choice.outcome = RangeChoice::Outcome::InvalidInteger;
        return choice;
    }
    LineRange r{*from, *to};
    if (r.to < r.from)
        std::swap(r.from, r.to);
    // Only the end is held to last: 50 to 60 with 20 lines becomes 50..20, which writes nothing.
    if (r.to > last)
        r.to = last;
    if (r.from == 0)
        r.from = 1;
    choice.range = r;
    return choice;
}

} // namespace lx742
