/*
 * Passes the print commands on to the active window and the setup dialog, with one QPrinter shared
 * between them.
 */
#include "forms/common/PrintCommands.h"

#include "forms/common/PrintDialogs.h"
#include "forms/common/Printable.h"
#include "forms/common/Workspace.h"

#include <QPrinter>
#include <QWidget>

using namespace lx742;

PrintCommands::PrintCommands(Workspace &workspace)
    : workspace_(workspace), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

// Defined here, where QPrinter is a complete type that the unique_ptr can delete.
PrintCommands::~PrintCommands() = default;

// The cast gives null for no window as well as for one that is not Printable.
void PrintCommands::btnPrintClick(QWidget *active) {
    if (auto *printable = dynamic_cast<Printable *>(active))
        printable->print(workspace_.dialogParent(), *printer_);
}

void PrintCommands::PrinterSetup1Click() {
    askPrinterSetup(workspace_.dialogParent(), *printer_);
}
