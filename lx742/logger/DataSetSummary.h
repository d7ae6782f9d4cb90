#pragma once

#include <QChar>
#include <QStringList>

namespace lx742 {

struct Conventions;
struct DataSetStore;

// One line per data set of the store, for a spreadsheet or a report: set
// number, start date, start time, interval (seconds), count, weighting
// ("A" or "C"), Max, Min, Avg as the data sets window shows them, then Leq,
// L10, L50, L90 and SEL of the set's readings. Levels have one decimal with
// the system's decimal separator, dates and times the system's short date
// and long time formats. A figure that cannot be worked out (no readings,
// SEL without an interval) is an empty field.
//
// The first line names the fields. Fields are joined by separator, lines
// carry no line end.
QStringList dataSetSummaryLines(const DataSetStore &store, const Conventions &conventions,
                                QChar separator);

// The lines as a text file holds them: each ended by CR LF, in the system's
// 8-bit encoding, like the program's other text files.
QByteArray dataSetSummaryFile(const DataSetStore &store, const Conventions &conventions,
                              QChar separator);

} // namespace lx742
