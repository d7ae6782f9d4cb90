#pragma once

#include "forms/common/FileDialogs.h"

#include <QSize>
#include <functional>
#include <optional>

class QWidget;
class TfrmGraph;

namespace lx742 {

class ProgramState;

// Asks for a picture's size: as shown, or the width and height entered.
std::optional<QSize> askPictureSize(QWidget *parent, QSize shown);
// A save dialog's request in the user's files folder.
FileDialogRequest saveRequest(const ProgramState &program, QList<FileFilter> filters,
                              const QString &suffix);
// Writes what make puts into a file of its own, then the file's bytes
// through the all-or-nothing writer, so that a failure never leaves half a
// picture where a good file stood; a failure is said with the file's name.
void writeThrough(QWidget *parent, const QString &name,
                  const std::function<bool(const QString &)> &make);

// A graph's chart as a PNG picture or a vector PDF at the window's size or
// one the user enters; the file is written all or nothing and a failure is
// said with the file's name.
void exportPicture(QWidget *parent, TfrmGraph &graph, const ProgramState &program);

} // namespace lx742
