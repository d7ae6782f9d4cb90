#include "forms/common/FileDialogs.h"

#include <QComboBox>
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

qsizetype chosenFilter(const QString &chosen, const QList<FileFilter> &filters) {
    const QString wanted = chosen.simplified();
    for (qsizetype i = 0; i < filters.size(); ++i)
        if (filters[i].description.simplified() == wanted ||
            qtFilterText({filters[i]}).simplified() == wanted)
            return i;
    return -1;
}

QString suffixOf(const FileFilter &filter) {
    const qsizetype dot = filter.pattern.lastIndexOf('.');
    return dot < 0 ? QString() : filter.pattern.mid(dot + 1);
}

QString askFileName(QWidget *parent, const FileDialogRequest &request) {
    if (answerer())
        return answerer()(request);
    QFileDialog dialog(parent,
                       request.kind == FileDialogRequest::Save ? QStringLiteral("Save As")
                                                               : QStringLiteral("Open"),
                       request.folder, qtFilterText(request.filters));
    // A name typed without extension takes the one of the type chosen, so
    // that the file is written in that type's format and the overwrite
    // question names the file that would really be replaced.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, &request](const QString &chosen) {
                         const qsizetype i = chosenFilter(chosen, request.filters);
                         if (i >= 0)
                             dialog.setDefaultSuffix(suffixOf(request.filters[i]));
                     });
    dialog.setAcceptMode(request.kind == FileDialogRequest::Save ? QFileDialog::AcceptSave
                                                                 : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.kind == FileDialogRequest::Save ? QFileDialog::AnyFile
                                                               : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setOption(QFileDialog::ReadOnly, false);
    // The texts name their patterns themselves, and are shown as they are
    // written: the dialog would add the patterns again and close up the spaces.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    if (auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo")))
        for (int i = 0; i < types->count() && i < request.filters.size(); ++i)
            types->setItemText(i, request.filters[i].description);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

void setFileDialogAnswerer(std::function<QString(const FileDialogRequest &)> a) {
    answerer() = std::move(a);
}

} // namespace lx742
