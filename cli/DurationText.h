#pragma once

#include <QString>

namespace lx742::cli {

// A length of time as a person reads it, in its two largest units:
// "45 s", "12 min 3 s", "3 h 5 min", "2 d 1 h".
QString durationText(qint64 ms);

} // namespace lx742::cli
