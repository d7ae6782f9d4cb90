#pragma once

#include <functional>

class QPrinter;
class QWidget;

namespace lx742 {

// The system's print and printer setup dialogs, on the program's one printer
// so that what the user sets up holds for every later printout. True when
// the user went on. Tests replace the dialogs with an answerer that may set
// the printer up (a PDF file, say) and gives the user's answer.
enum class PrintDialogKind { Print, PrinterSetup };
bool askPrint(QWidget *parent, QPrinter &printer);
bool askPrinterSetup(QWidget *parent, QPrinter &printer);
void setPrintDialogAnswerer(std::function<bool(PrintDialogKind, QPrinter &)> answerer);

} // namespace lx742
