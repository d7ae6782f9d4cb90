#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About window, also the splash while the program starts and searches
// for the meter (then without its OK button, showing progress in Label4).
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *parent = nullptr);

    // Shows the window as the splash: the same window without its OK button.
    void showAsSplash();
    // Shows a status text at once, while the caller blocks the event loop.
    void showStatus(const QString &text);

private:
    QLabel *Label1;       // "Version:"
    QLabel *Label2;       // the program's version
    QLabel *Label3;       // "Sound Level Meter Software"
    QLabel *Label4;       // status line
    QPushButton *BitBtn1; // OK
};
