/*
 * Asks for a file name with Qt's file dialog, or takes it from a function set through
 * setFileDialogAnswerer(), in which case no dialog appears. The filters of the request become Qt's
 * filter text, and a chosen filter is traced back to its entry to find the suffix. An empty result
 * from the dialog means that no file was chosen.
 */
#include "forms/shell/FileDialogs.h"

#include <QFileDialog>
#include <QStringList>

namespace lx742 {

namespace {
// Returns a reference to the one stored function, so the same call serves to read and to replace
// it. It starts empty, which selects the real dialog.
std::function<QString(const FileDialogRequest &)> &answerer() {
    static std::function<QString(const FileDialogRequest &)> a;
    return a;
}
} // namespace

QString qtFilterText(const QList<FileFilter> &filters) {
    QStringList parts;
    // Both spellings are listed for file systems that tell case apart: "Text" with "*.txt" gives
    // "Text (*.TXT *.txt)".
    for (const FileFilter &f : filters)
        parts << QString("%1 (%2 %3)").arg(f.description, f.pattern.toUpper(), f.pattern.toLower());
    return parts.join(";;");
}

QString suffixOf(const FileFilter &filter) {
    // The last dot counts: "*.tar.gz" gives "gz", and a pattern without a dot gives an empty
    // suffix.
    const qsizetype dot = filter.pattern.lastIndexOf('.');
    return dot < 0 ? QString() : filter.pattern.mid(dot + 1);
}

QString askFileName(QWidget *parent, const FileDialogRequest &request) {
    if (answerer())
        return answerer()(request);
    const QString filterText = qtFilterText(request.filters);
    QFileDialog dialog(parent,
                       request.kind == FileDialogRequest::Save ? QStringLiteral("Save As")
                                                               : QStringLiteral("Open"),
                       request.folder, filterText);
    // A name typed without extension takes the one of the type chosen, so
    // that the file is written in that type's format and the overwrite
    // question names the file that would really be replaced.
    const QStringList choices = filterText.split(";;");
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, &request, choices](const QString &chosen) {
                         // The choices stand in the same order as request.filters, so one index
                         // serves both.
                         const qsizetype i = choices.indexOf(chosen);
                         if (i >= 0 && i < request.filters.size())
                             dialog.setDefaultSuffix(suffixOf(request.filters[i]));
                     });
    dialog.setAcceptMode(request.kind == FileDialogRequest::Save ? QFileDialog::AcceptSave
                                                                 : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.kind == FileDialogRequest::Save ? QFileDialog::AnyFile
                                                               : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

void setFileDialogAnswerer(std::function<QString(const FileDialogRequest &)> a) {
    answerer() = std::move(a);
}

} // namespace lx742
