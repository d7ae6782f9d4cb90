#pragma once

#include "files/ReadingTable.h"
#include "link/Progress.h"

#include <QString>

class QIODevice;

namespace lx742 {

// What splits the lines of a file into fields.
struct FieldSeparators {
    // The separators the file may have: the first of them that its first line
    // holds splits the fields of every line (the first of them when none).
    QString choices;
    // The system's decimal separator; where it splits the fields too, a value
    // may stand in two fields (see ReadingTable).
    QChar decimalPoint = u'.';

    // A .txt file: tab.
    static FieldSeparators txt() { return {QStringLiteral("\t")}; }
    // A .csv file: ';', as this program writes one where the decimal
    // separator is a comma, or ',' as it writes one elsewhere and other
    // programs write them everywhere.
    static FieldSeparators csv(QChar decimalPoint) { return {QStringLiteral(";,"), decimalPoint}; }
    // The separators of a reading file by its extension: .csv as above, any
    // other as .txt.
    static FieldSeparators forFile(const QString &fileName, QChar decimalPoint);
};

struct TextReadResult {
    enum class Outcome {
        Read,       // up to the end of the file or the first line without separator
        Cancelled,  // the lines before the cancel are kept
        CannotOpen, // nothing read; no window should open
        // Nothing read from a file that has lines: its first line is empty,
        // or holds none of the separators.
        FirstLineEmpty,
        FirstLineWithoutSeparator,
    };
    Outcome outcome = Outcome::Read;
    ReadingTable table;
};

// Reads a .txt or .csv file line by line into a table (the progress hears of
// every line read, as its position, before it is stored; a cancel stops the
// reading before that line is stored): CR LF and LF end a
// line; the first line tells the separator among the choices; a line without
// the separator (the empty line too) ends the reading;
// a line longer than 179 characters keeps its first 179 and ends the
// reading after it. Lines are decoded from the system's 8-bit encoding.
// Running out of memory ends the reading like the end of the file: the lines
// read before it are kept, with Read.
TextReadResult ReadTextFile(const QString &fileName, const FieldSeparators &separators,
                            Progress *progress = nullptr);
// The same from a device open for reading, from where it stands.
TextReadResult ReadTextLines(QIODevice &device, const FieldSeparators &separators,
                             Progress *progress = nullptr);

} // namespace lx742
