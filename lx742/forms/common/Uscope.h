#pragma once

#include <QDialog>

#include <initializer_list>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

// The progress window of every long operation, and the dialog that asks which
// lines to save. Every control starts hidden; the caller shows the ones its
// mode needs (the setUp... functions do this for the five known modes) and
// drives them through the functions below.
//
// The window's result is QDialog's result(), with these values:
//   ResultOk (1)      BitBtn1 was pressed; a modal window then closes.
//   ResultCancel (2)  BitBtn2 was pressed, or the window was closed by its
//                     title bar or Escape; a modal window then closes, a
//                     non-modal one keeps running (the close box hides it) so
//                     that the caller's loop reads the 2 after its next step.
//   0 or -1           set by callers themselves with setResult() to mean
//                     "nothing pressed yet".
// exec() returns the result, and starts by setting it to 0 as every QDialog.
class TfrmScope : public QDialog {
    Q_OBJECT
public:
    enum Result : int { ResultNone = 0, ResultOk = 1, ResultCancel = 2 };
    static constexpr int kOuterWidth = 337;
    static constexpr int kOuterHeight = 134;

    explicit TfrmScope(QWidget *parent = nullptr);

    // The modes. Each hides every control, then sets the caption and shows
    // and fills only its own controls; none shows the window itself.
    // Range: asks for lines 1..lastLine (show it with exec()).
    void setUpRange(int lastLine);
    // Saving: bar 0..lines; result cleared to 0.
    void setUpSaving(int lines);
    // Reading: line counter in SText1; result set to -1.
    void setUpReading();
    // Graphing: bar 0..rows, no buttons; result cleared to 0.
    void setUpGraphing(int rows);
    // Download: bytes received against total bytes, bar 0..total.
    void setUpDownload(int totalBytes);

    void hideAllControls();

    // The range the user chose: all lines, or the texts typed for from and to.
    bool allLinesChosen() const;
    QString fromLineText() const;
    QString toLineText() const;

    // The status line: the lines read so far, say.
    void setStatusText(const QString &text);

    // The progress bar's position.
    int progress() const;
    void setProgress(int value);
    // Download: the bytes received so far, in figures and on the bar (which
    // stops at its end).
    void setBytesReceived(int bytes);
    // Shows the Cancel button beside a mode that has none.
    void showCancel();

    // Cancel: the close box and Escape come here (see the result above).
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QGroupBox *GroupBox1;
    QRadioButton *radAll;  // in GroupBox1
    QRadioButton *radNo;   // in GroupBox1
    QLabel *Label1;        // in GroupBox1
    QLineEdit *edtSelFrom; // in GroupBox1
    QLabel *Label2;        // in GroupBox1
    QLineEdit *edtSelTo;   // in GroupBox1
    QPushButton *BitBtn1;  // OK
    QPushButton *BitBtn2;  // Cancel
    QLabel *SText1;        // status line
    QLabel *SText2;
    QLabel *lblBytesReceived;
    QLabel *lblTotalBytes;
    QProgressBar *Progress1;

    static void setShown(std::initializer_list<QWidget *> controls, bool shown);
    void fitCaptions();
    void press(int result);
    void fitOuterSizeAndCentre();
};
