#pragma once

#include <QDialog>
#include <functional>

class QPushButton;

// The choice between the kinds of file an Open or a Save can handle. Each
// button closes the dialog with its own result; the commands set the caption
// and the texts for their use.
class TfrmOpenSave : public QDialog {
    Q_OBJECT
public:
    enum Result : int { ResultSets = 1, ResultCancel = 2, ResultSingleSet = 7, ResultCapture = 9 };
    static constexpr int kClientWidth = 359;
    static constexpr int kClientHeight = 244;
    static constexpr int kButtonWidth = 305;

    explicit TfrmOpenSave(QWidget *parent = nullptr);

    // The "Save File" form: the design texts, the capture button hidden.
    void setUpSave();
    // The "Open File" form; the single-file text names CSV only where the
    // decimal separator is no comma.
    void setUpOpen(bool commaDecimal);

    // Shows the dialog modally and returns the button's result; closing it
    // otherwise gives Cancel. Tests replace the user with a chooser.
    int choose();
    static void setChooser(std::function<int(TfrmOpenSave &)> chooser);

private:
    QPushButton *btnOpenSets, *btnOpenSingleSet, *btnOpenCapture, *Button1;

    void fitTexts();
};
