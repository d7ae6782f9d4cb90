#pragma once

#include "files/GraphTextWriter.h"

#include <QString>
#include <functional>

class QWidget;

namespace lx742 {

class Platform;

// Writes the chosen lines of a text file and gives the outcome.
using TextLinesWriter = std::function<GraphTextWriter::Result(LineRange, WriteProgress *)>;

// The way every text file is saved: the "Save File" window asks which of
// the lines 1..lastLine to write ("invalid integer" for a range that is no
// number), then the "Saving Progress" window shows the lines written and
// offers Cancel. A file that could not be written is reported with its name
// and the reason. The platform's event pump lets Cancel be pressed. True
// only when every chosen line was written.
bool saveTextLines(QWidget *parent, Platform &platform, int lastLine, const QString &fileName,
                   const TextLinesWriter &write);

} // namespace lx742
