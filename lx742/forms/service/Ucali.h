#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

namespace lx742 {
class Calibration;
}

// The "Calibration" dialog: writes the two calibration values Hi and Lo to
// the meter, as often as the user presses the write button.
class TfrmCali : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCali(lx742::Calibration &calibration, QWidget *parent = nullptr);

private:
    void Button1Click();

    lx742::Calibration &calibration_;
    QLabel *Label1, *Label2;
    // The edits and their up-down buttons are one spin box each: the value
    // stays a number within 1 to 11.
    QSpinBox *Edit1, *Edit2;
    QPushButton *Button1, *Button2;
};
