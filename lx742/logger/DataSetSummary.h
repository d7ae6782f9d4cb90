#pragma once

#include "graph/NoiseCriteria.h"

#include <QChar>
#include <QStringList>

namespace lx742 {

struct Conventions;
struct DataSetStore;

// One line per data set of the store, for a spreadsheet or a report: set
// number, start date, start time, interval (seconds), count, weighting
// ("A" or "C"), Max, Min, Avg as the data sets window shows them, then Leq,
// L10, L50, L90 and SEL of the set's readings, then LEX,8h and the dose in %
// of the criterion (neither from C-weighted readings) and Lden (only when
// every period of the day holds readings), the readings out of the meter's
// range left out of these three. Levels have one decimal with
// the system's decimal separator, dates and times the system's short date
// and long time formats. A figure that cannot be worked out (no readings,
// SEL without an interval) is an empty field.
//
// The first line names the fields. Fields are joined by separator, lines
// carry no line end.
QStringList dataSetSummaryLines(const DataSetStore &store, const Conventions &conventions,
                                QChar separator,
                                const NoiseCriterion &criterion = namedCriteria().front());

// The lines as a text file holds them: each ended by CR LF, in the system's
// 8-bit encoding, like the program's other text files.
QByteArray dataSetSummaryFile(const DataSetStore &store, const Conventions &conventions,
                              QChar separator,
                              const NoiseCriterion &criterion = namedCriteria().front());

} // namespace lx742
