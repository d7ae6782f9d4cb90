#pragma once

#include "files/GraphTextWriter.h"

#include <QString>
#include <functional>

class QWidget;

namespace lx742 {

class Platform;

// Writes the chosen lines of a text file and gives the outcome.
using TextLinesWriter = std::function<GraphTextWriter::Result(LineRange, Progress *)>;

// What a text save came to.
enum class TextSaved {
    Nothing, // no file was written: the range was refused or empty, or the writing failed
    Part,    // a file with some of the lines: a range of them, or the lines before a Cancel
    Whole,   // every line that holds data
};

// The way every text file is saved: the "Save File" window asks which of
// the lines 1..lastLine to write ("invalid integer" for a range that is no
// number), then the "Saving Progress" window shows the lines written and
// offers Cancel. A range that holds no line with data, and a file that could
// not be written, are reported and leave any file of that name as it was.
// The platform's event pump lets Cancel be pressed; closing source (the
// window whose lines these are) or the program while it writes counts as Cancel.
TextSaved saveTextLines(QWidget *parent, Platform &platform, QWidget *source, int lastLine,
                        const QString &fileName, const TextLinesWriter &write);

} // namespace lx742
