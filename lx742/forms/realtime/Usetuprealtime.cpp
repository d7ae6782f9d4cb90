/*
 * Asks for the number of readings and the sampling rate of a real-time run and shows how long the
 * recording will take. The caller fills in rate, meter pace and period before showing the dialog,
 * and reads the two texts back after Start. Each edit recalculates the period from the interval
 * the meter can really deliver, which may differ from the rate typed; a line under the rate then
 * says so. The dialog does not check its texts on Start: that is left to whoever reads them.
 */
#include "forms/realtime/Usetuprealtime.h"

#include "forms/common/Messages.h"
#include "forms/common/RateItems.h"
#include "realtime/RealTimeRecording.h"
#include "realtime/RecordingPeriod.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <cmath>

TfrmSetupRealTime::TfrmSetupRealTime(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
    setObjectName("frmSetupRealTime");
    setWindowTitle("Real-Time Setup");
    setFixedSize(340, 193);

    auto label = [this](const char *name, const QString &text, int x, int y, int w) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        l->setGeometry(x, y, w, 20);
        return l;
    };
    Label1 = label("Label1", "Real-Time data no to be recorded", 12, 8, 240);
    Label2 = label("Label2", "(Adjust the number to meet your need)", 12, 26, 260);

    // The leading blank fills the field to five places; edtRealTimeNoChange() trims it before
    // reading the number.
    edtRealTimeNo = new QLineEdit(" 2000", this);
    edtRealTimeNo->setObjectName("edtRealTimeNo");
    // Up to five digits; blanks stand where no digit was typed.
    edtRealTimeNo->setMaxLength(5);
    // Blanks may stand anywhere, so "1 2" can be typed too. It does not read as a number, and the
    // period is then worked out for 0 readings.
    edtRealTimeNo->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[ 0-9]{0,5}"), edtRealTimeNo));
    edtRealTimeNo->setGeometry(256, 8, 70, 22);

    Label3 = label("Label3", "Real -Time Sampling Rate", 12, 56, 170);
    txtRate = new QComboBox(this);
    txtRate->setObjectName("txtRate");
    txtRate->setEditable(true);
    // A typed rate is used but does not become an item of the list.
    txtRate->setInsertPolicy(QComboBox::NoInsert);
    showRateItems(txtRate);
    txtRate->setEditText("0.1");
    txtRate->setGeometry(186, 54, 80, 22);
    Label6 = label("Label6", "second", 272, 56, 60);
    // Said only when the rate is not what the recording can get.
    lblPace = label("lblPace", QString(), 12, 78, 320);

    Label4 = label("Label4", "Recording Period", 12, 106, 120);
    // Shown, not edited: the period follows from the two values above.
    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(142, 102, 100, 26);
    Panel1->setEnabled(false);
    edtPeriod = new QLineEdit(Panel1);
    edtPeriod->setObjectName("edtPeriod");
    edtPeriod->setGeometry(0, 2, 100, 22);
    Label5 = label("Label5", "HH:MM:SS", 250, 106, 80);

    btnOpenSingleSet = new QPushButton("Start", this);
    btnOpenSingleSet->setObjectName("btnOpenSingleSet");
    btnOpenSingleSet->setGeometry(80, 150, 80, 28);
    btnOpenSingleSet->setDefault(true);
    Button1 = new QPushButton("Cancel", this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(180, 150, 80, 28);
    connect(btnOpenSingleSet, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);

    connect(edtRealTimeNo, &QLineEdit::textEdited, this, &TfrmSetupRealTime::edtRealTimeNoChange);
    // textEdited above comes only from typing, but editTextChanged also follows setEditText(). The
    // test for visibility keeps setRateText() from recalculating, or from raising a message,
    // before the dialog is open.
    connect(txtRate, &QComboBox::editTextChanged, this, [this] {
        if (isVisible())
            edtRealTimeNoChange();
    });
}

void TfrmSetupRealTime::showEvent(QShowEvent *event) {
    // The items carry the system's decimal separator; the text being edited stays.
    showRateItems(txtRate);
    QDialog::showEvent(event);
}

void TfrmSetupRealTime::edtRealTimeNoChange() {
    bool rateOk = false;
    const double rate = QLocale().toDouble(txtRate->currentText(), &rateOk);
    if (!rateOk) {
        // The period keeps its last text until the rate reads again.
        lx742::showMessage(this, lx742::notANumberText(txtRate->currentText()));
        return;
    }
    bool countOk = false;
    // An empty or unreadable count leaves countOk false and counts as 0, without a message.
    const int count = edtRealTimeNo->text().trimmed().toInt(&countOk);
    const qint64 intervalMs = lx742::RealTimeRecording::sampleIntervalMs(rate, framePeriodMs_);
    // Dividing by 1000.0 keeps the fraction: 500 ms goes in as 0.5, where whole numbers would give
    // 0.
    const qint64 seconds = lx742::recordingSeconds(countOk ? count : 0, intervalMs / 1000.0);
    edtPeriod->setText(lx742::paddedPeriodText(seconds));
    showPace(rate);
}

// Compares the typed rate with the interval samples will really have. A difference within the
// frame jitter is not worth a word, and the line is emptied.
void TfrmSetupRealTime::showPace(double rate) {
    const qint64 intervalMs = lx742::RealTimeRecording::sampleIntervalMs(rate, framePeriodMs_);
    // Rounded, not cut, because a rate such as 0.3 has no exact binary form and could end up 1 ms
    // short.
    const qint64 rateMs = std::llround(rate * 1000.0);
    if (std::abs(intervalMs - rateMs) <= lx742::RealTimeRecording::kFrameJitterMs) {
        lblPace->clear();
        return;
    }
    const QLocale locale;
    const auto secondsText = [&](qint64 ms) {
        // Two decimals only where one would not do: 500 ms reads 0.5, 250 ms reads 0.25.
        return locale.toString(ms / 1000.0, 'f', ms % 100 ? 2 : 1);
    };
    // A rate shorter than the meter's period gets that period: 0.1 s is 100 ms, and with a meter
    // reading every 500 ms the line names 0.5 s. A longer rate that does not fall on the readings
    // gets the interval worked out above.
    lblPace->setText(rateMs < framePeriodMs_
                         ? QString("The meter reads every %1 s: that pace applies.")
                               .arg(secondsText(framePeriodMs_))
                         : QString("Taken on the meter's readings: every %1 s.")
                               .arg(secondsText(intervalMs)));
}

void TfrmSetupRealTime::setMeterPace(int framePeriodMs) {
    // Keeps the period at 1 ms or more, so the interval is never worked out from zero or a
    // negative value.
    framePeriodMs_ = std::max(1, framePeriodMs);
    bool rateOk = false;
    const double rate = QLocale().toDouble(txtRate->currentText(), &rateOk);
    // An unreadable rate is passed over silently here; the message about it belongs to the user's
    // own edits.
    if (rateOk)
        showPace(rate);
}

void TfrmSetupRealTime::setRateText(const QString &text) {
    txtRate->setEditText(text);
}

// Stands until the first edit with a readable rate replaces it.
void TfrmSetupRealTime::setPeriodText(const QString &text) {
    edtPeriod->setText(text);
}

QString TfrmSetupRealTime::rateText() const {
    return txtRate->currentText();
}

// Returned as it stands in the field, blanks included, such as " 2000".
QString TfrmSetupRealTime::countText() const {
    return edtRealTimeNo->text();
}
