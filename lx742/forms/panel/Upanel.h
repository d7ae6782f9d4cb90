#pragma once

#include "display/PanelView.h"
#include "forms/common/CloseQuery.h"

#include <QLabel>
#include <QVector>
#include <QWidget>
#include <array>

class KeyArea;
class QToolButton;

namespace lx742 {
class MeterSession;
}

// The control panel: the meter's front with its keys and LCD. The decoder
// draws on the LCD through PanelView; the keys go to the session. Shown as a
// captionless MDI child that is dragged by its picture.
class TfrmPanel : public QWidget, public lx742::PanelView, public CloseQuery {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 215;
    static constexpr int kClientHeight = 603;

    TfrmPanel(lx742::MeterSession &session, const QVector<QPixmap> &digitImages,
              QWidget *parent = nullptr);

    // PanelView
    void setDigitImage(int position, int index) override;
    void setMaxShown(bool shown) override { lblMAX->setVisible(shown); }
    void setMinShown(bool shown) override { lblMIN->setVisible(shown); }
    void setRecCaption(const QString &caption) override { setCaption(lblREC, caption); }
    void setSpeedCaption(const QString &caption) override { setCaption(lblFAST, caption); }
    void setWeightingCaption(const QString &caption) override { setCaption(lbldBA, caption); }
    void setUnderShown(bool shown) override { imgUNDER->setVisible(shown); }
    void setOverShown(bool shown) override { imgOVER->setVisible(shown); }
    void setAutoOffShown(bool shown) override { imgAutoOff->setVisible(shown); }
    void setBatteryLevel(int level) override;
    void setClockShown(bool shown) override;
    void setTimeText(const QString &text) override { setCaption(lblTime, text); }
    void setDateText(const QString &text) override { setCaption(lblDate, text); }
    void setReadShown(bool shown) override;
    void setReadNumber(const QString &text) override { setCaption(lblReadNo, text); }
    void setBarWidth(int pixels) override;
    void setNoConnectionShown(bool shown) override { lblNoConnection->setVisible(shown); }

    // Waits for a blink tick that draws on the labels.
    bool FormCloseQuery() override;

    // The meter's display made ready for the stream of a newly identified meter.
    void resetForConnection();
    // The keys are disabled while a long exchange owns the port.
    void setKeysEnabled(bool enabled);

signals:
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Key areas.
    KeyArea *btnPower, *btnRECALL, *btnLevel, *btnDown, *btnREC, *btnMEM, *Label1, *btnINTV,
        *btnMaxMin, *btnBackLight, *btnAC, *btnFast;
    QToolButton *SpeedButton1, *SpeedButton2;
    // The picture and the LCD.
    QLabel *imgPanel;
    std::array<QLabel *, 4> MainD;
    QLabel *imgPoint, *imgColorBar, *lblRangeLow, *lblRangeHigh, *lblMAX, *lblMIN, *lblFAST,
        *lbldBA, *lblREC, *lblDate, *lblTime, *imgREAD, *lblReadNo, *imgUNDER, *imgOVER,
        *imgAutoOff, *lblNoConnection;
    std::array<QLabel *, 4> imgBatBar;

    void buildKeys();
    void buildLcd();
    void sendKey(std::uint8_t code);
    static void setCaption(QLabel *label, const QString &text);
    QWidget *frameWindow();

    lx742::MeterSession &session_;
    const QVector<QPixmap> &digitImages_;
    QPoint dragOffset_;
    bool dragging_ = false;
};
