#pragma once

#include <memory>

class QPrinter;
class QWidget;
class Workspace;

namespace lx742 {
class ProgramState;
}

// The File menu's Print and Printer Setup, on the program's one printer: a
// reading list or a capture window prints as a plain text table, a graph
// through its chart after the colour page of its options.
class PrintCommands {
public:
    explicit PrintCommands(Workspace &workspace);
    ~PrintCommands();

    // Prints `active`; any other window, or none, is left alone.
    void btnPrintClick(QWidget *active);
    void PrinterSetup1Click();
    // A graph's report (chart, figures, notes, then its noise figures) on the printer.
    void printReport(QWidget *active, const lx742::ProgramState &program);

    QPrinter &printer() { return *printer_; }

private:
    Workspace &workspace_;
    std::unique_ptr<QPrinter> printer_;
};
