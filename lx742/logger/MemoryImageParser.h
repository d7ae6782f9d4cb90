#pragma once

#include "DataSetStore.h"

#include <QByteArray>
#include <QDateTime>

namespace lx742 {

// The outcome of parsing a memory image; the values are the download's result codes.
enum class ParseResult {
    Ok = 0,
    DataError = 1,   // a data set failed its marker checks; see BadSet
    TooManySets = 2, // more than 4000
    NoSets = 6,
};

// Where the first damaged data set lies, for the header repair.
struct BadSet {
    int BadSetIndex = 0; // 0-based
    int BadSetEnd = 0;   // its start offset minus 1
};

// Splits a memory image into data sets. LastAddress is the highest offset the
// parser may treat as used memory; no read goes past the end of the image: a
// marker byte beyond it matches nothing and any other byte beyond it reads as
// 0, so a set that LastAddress allows past a short image reads 50.0 dB there.
// now is the start time given to a set whose header holds no valid date.
// On Ok the store is replaced; otherwise it is left as it was, and on
// DataError bad says which set failed.
ParseResult ParseMemoryImage(const QByteArray &MemoryImage, int LastAddress, const QDateTime &now,
                             DataSetStore &store, BadSet &bad);

} // namespace lx742
