#pragma once

#include "forms/common/TextSaving.h"

class QString;
class QWidget;
class TfrmGraph;

namespace lx742 {

class Platform;
class ProgramState;

// Asks for a file name and saves the graph by the name's extension: a graph
// file (.ghf) or its points as tab- or comma-separated text (.txt, .csv).
// Any other extension writes nothing. True only when the graph was written
// whole: a cancelled dialog, a range of its lines, a Cancel while writing and
// a failed write leave the graph unsaved. The platform's event pump lets the
// saving be cancelled. savedName (when given) gets the file's name when a
// file was written, whole or in part.
bool SaveGraphAs(QWidget *parent, TfrmGraph &graph, const ProgramState &program, Platform &platform,
                 QString *savedName = nullptr);

// The graph's points as text, after the user chose which lines; with the
// saving progress and its Cancel.
TextSaved WriteGraphText(QWidget *parent, TfrmGraph &graph, const QString &fileName, char separator,
                         const ProgramState &program, Platform &platform);

} // namespace lx742
