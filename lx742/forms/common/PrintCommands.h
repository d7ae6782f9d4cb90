#pragma once

#include <memory>

class QPrinter;
class QWidget;
class Workspace;

// The File menu's Print and Printer Setup, on the program's one printer: a
// window that can be printed (a reading list, a capture window, a graph)
// prints itself on it.
class PrintCommands {
public:
    explicit PrintCommands(Workspace &workspace);
    ~PrintCommands();

    // Prints `active`; any other window, or none, is left alone.
    void btnPrintClick(QWidget *active);
    void PrinterSetup1Click();

    QPrinter &printer() { return *printer_; }

private:
    Workspace &workspace_;
    std::unique_ptr<QPrinter> printer_;
};
