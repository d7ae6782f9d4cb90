#include "forms/shell/FileDialogs.h"

#include <QFileDialog>
#include <QStringList>

namespace lx742 {

namespace {
std::function<QString(const FileDialogRequest &)> &answerer() {
    static std::function<QString(const FileDialogRequest &)> a;
    return a;
}
} // namespace

QString qtFilterText(const QList<FileFilter> &filters) {
    QStringList parts;
    for (const FileFilter &f : filters)
        parts << QString("%1 (%2 %3)").arg(f.description, f.pattern.toUpper(), f.pattern.toLower());
    return parts.join(";;");
}

QString askFileName(QWidget *parent, const FileDialogRequest &request) {
    if (answerer())
        return answerer()(request);
    QFileDialog dialog(parent, QString(), request.folder, qtFilterText(request.filters));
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
