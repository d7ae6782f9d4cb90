#pragma once

#include "settings/Conventions.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <vector>

namespace lx742 {

// A reading the user stored with the meter's MEM key, from the table in the
// memory header.
struct StoredReading {
    double level = 0; // dB
    // The meter's wall-clock time, held as UTC; an entry without a valid
    // time keeps the previous entry's.
    QDateTime time;
    bool weightingA = false;
    bool fast = false;
};

// The stored readings of a recall image (addresses 0 upwards, at least 1024
// bytes; a shorter image holds none). The count is header byte 20, taken as 0
// above 99.
std::vector<StoredReading> storedReadings(const QByteArray &recallImage);

// The five cells of a capture window row: value ("----" above 150.0 dB),
// date, time, "dBA"/"dBC", "FAST"/"SLOW".
QStringList captureRowTexts(const StoredReading &reading, const Conventions &conventions);

} // namespace lx742
