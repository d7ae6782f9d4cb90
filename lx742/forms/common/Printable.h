#pragma once

class QPrinter;
class QWidget;

// A child window that the File menu's Print prints: each kind knows what it
// asks first and how it goes on paper.
class Printable {
public:
    virtual ~Printable() = default;
    // Asks the user (at least the print dialog on printer) and prints.
    virtual void print(QWidget *dialogParent, QPrinter &printer) = 0;
};
