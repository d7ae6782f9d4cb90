#pragma once

#include "files/GraphTextWriter.h"
#include "files/ReadingTable.h"

namespace lx742 {

// The separator a reading list is saved with: a comma for a name ending in
// "csv" (any case), a TAB otherwise. Where the decimal separator is a comma
// the values would carry commas of their own, so a .csv then takes ';' as
// spreadsheets in those regions do.
QChar gridSeparatorFor(const QString &fileName, const Conventions &conventions);
// The same rule for a graph's points written as .csv.
QChar csvSeparator(const Conventions &conventions);

// Writes rows range.from..range.to of a reading list: the cells of columns
// 1 to 6 of each row, each followed by the separator, CR LF after each line,
// in the system's 8-bit encoding. Row r of a table without lines (a new list
// shows one empty row) is written as empty cells. All or nothing on the
// disk: a failure leaves a file that stood there unchanged. An empty range
// touches no file.
GraphTextWriter::Result SaveGridText(const ReadingTable &table, const QString &fileName,
                                     QChar separator, LineRange range,
                                     Progress *progress = nullptr);

} // namespace lx742
