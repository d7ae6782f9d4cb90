#pragma once

#include "realtime/FramePace.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The setup shown before every real-time recording: how many samples, how
// far apart, and the recording period that follows. It only collects the two
// texts; the recording reads and checks them after Start.
class TfrmSetupRealTime : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetupRealTime(QWidget *parent = nullptr);

    // The sampling rate and the recording period shown when the window opens.
    void setRateText(const QString &text);
    void setPeriodText(const QString &text);
    // How far apart the meter's readings come: a sample waits for one, so the
    // period and the note beside the rate follow it.
    void setMeterPace(int framePeriodMs);
    // What the user typed for the rate and the number of samples.
    QString rateText() const;
    QString countText() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *lblPace;
    QLineEdit *edtRealTimeNo;
    QComboBox *txtRate;
    QWidget *Panel1;
    QLineEdit *edtPeriod;
    QPushButton *btnOpenSingleSet, *Button1;

    int framePeriodMs_ = lx742::FramePace::kNominalPeriodMs;

    void edtRealTimeNoChange();
    void showPace(double rate);
};
