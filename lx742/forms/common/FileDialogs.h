#pragma once

#include "files/FileFilters.h"

#include <QString>
#include <functional>

class QWidget;

namespace lx742 {

// What a file dialog is asked: where it starts, which choices it offers and
// the extension it adds to a name typed without one.
struct FileDialogRequest {
    enum Kind { Open, Save } kind = Save;
    QString folder;
    QList<FileFilter> filters;
    QString defaultSuffix; // without the dot
};

// The program's file dialogs. A save dialog asks before it overwrites a file.
// Returns the chosen name, or an empty string when the user cancels. Tests
// replace the dialogs with an answerer so that nothing waits for a click.
QString askFileName(QWidget *parent, const FileDialogRequest &request);
void setFileDialogAnswerer(std::function<QString(const FileDialogRequest &)> answerer);

// The choices as a Qt file dialog takes them. Names match in either case, as
// users of the meter's files expect (*.GHF also finds x.ghf).
QString qtFilterText(const QList<FileFilter> &filters);
// The choice a dialog names, by the text it shows or by its filter text,
// spaces closed up as the dialog does; -1 for none of them.
qsizetype chosenFilter(const QString &chosen, const QList<FileFilter> &filters);
// The extension a choice gives a name typed without one ("TXT" for *.TXT).
QString suffixOf(const FileFilter &filter);

} // namespace lx742
