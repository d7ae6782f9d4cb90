#include "forms/common/PrintDialogs.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace lx742 {

namespace {
std::function<bool(PrintDialogKind, QPrinter &)> &answerer() {
    static std::function<bool(PrintDialogKind, QPrinter &)> a;
    return a;
}
} // namespace

bool askPrint(QWidget *parent, QPrinter &printer) {
    if (answerer())
        return answerer()(PrintDialogKind::Print, printer);
    // Printing to a PDF file is one of the dialog's printers, for users without one.
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool askPrinterSetup(QWidget *parent, QPrinter &printer) {
    if (answerer())
        return answerer()(PrintDialogKind::PrinterSetup, printer);
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void setPrintDialogAnswerer(std::function<bool(PrintDialogKind, QPrinter &)> a) {
    answerer() = std::move(a);
}

} // namespace lx742
