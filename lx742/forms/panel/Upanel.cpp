/*
 * Builds the meter's front as a fixed-size window and keeps its LCD and keys working. The
 * constructor lays down the case picture first and then puts LCD labels and key areas over it at
 * pixel positions that match the picture. Display changes come in through the set... methods,
 * which only alter labels that buildLcd() made. Key clicks go the other way, to the session. The
 * window has no caption, so an event filter on the picture and the digits moves it, and
 * frameWindow() finds the window that has to be moved, minimized or closed.
 */
#include "forms/panel/Upanel.h"

#include "forms/common/CaptionlessSubWindow.h"
#include "forms/common/Messages.h"
#include "forms/panel/KeyArea.h"
#include "link/LinkContext.h"
#include "session/MeterSession.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QPainter>
#include <QSvgRenderer>
#include <QToolButton>

namespace {

const QColor kCaseColour("#17191C");
const QColor kLcdColour("#C3CCB0");
const QColor kInkColour("#1B2117");

// The fill comes before the drawing because a new QPixmap holds undefined pixels, which would show
// wherever the drawing is transparent. The picture is scaled to the whole of size.
QPixmap renderSvg(const QString &path, QSize size, const QColor &fill = Qt::transparent) {
    QPixmap pixmap(size);
    pixmap.fill(fill);
    QPainter painter(&pixmap);
    QSvgRenderer(path).render(&painter);
    return pixmap;
}

QFont lcdFont(const char *family, int pixels, bool bold = true) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

// session and digitImages are kept as references, so both must outlive the panel. Child widgets
// created later lie above earlier ones, which fixes the order here: picture, then the two window
// buttons, then LCD and keys. With imgPanel made last, it would cover them all.
TfrmPanel::TfrmPanel(lx742::MeterSession &session, const QVector<QPixmap> &digitImages,
                     QWidget *parent)
    : QWidget(parent), session_(session), digitImages_(digitImages) {
    setObjectName("frmPanel");
    setWindowTitle("Control Panel");
    setFixedSize(kClientWidth, kClientHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kCaseColour);
    setPalette(pal);

    imgPanel = new QLabel(this);
    imgPanel->setObjectName("imgPanel");
    // 4 + 599 gives 603, the client height: the picture reaches the bottom edge and leaves a strip
    // of 4 pixels at the top. The window buttons are 14 high and so overlap it by 10.
    imgPanel->setGeometry(0, 4, 214, 599);
    imgPanel->setPixmap(renderSvg(":/panel.svg", {214, 599}, kCaseColour));
    imgPanel->installEventFilter(this);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setGeometry(169, 0, 16, 14);
    SpeedButton1->setIcon(QIcon(":/minimize.svg"));
    SpeedButton1->setAutoRaise(true);
    // Inside a CaptionlessSubWindow the frame has its own way to minimize; in another frame, or
    // with none, the ordinary one is used.
    connect(SpeedButton1, &QToolButton::clicked, this, [this] {
        if (auto *frame = qobject_cast<CaptionlessSubWindow *>(parentWidget()))
            frame->minimizeToStrip();
        else
            frameWindow()->showMinimized();
    });
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setObjectName("SpeedButton2");
    SpeedButton2->setGeometry(191, 0, 16, 14);
    SpeedButton2->setIcon(QIcon(":/close.svg"));
    SpeedButton2->setAutoRaise(true);
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { frameWindow()->close(); });

    buildLcd();
    buildKeys();
}

// QMdiSubWindow makes the widget it shows its child, so the parent is the frame when the panel is
// in the MDI area. Otherwise the panel is its own window, and moving or closing acts on it
// directly.
QWidget *TfrmPanel::frameWindow() {
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    return sub ? static_cast<QWidget *>(sub) : this;
}

void TfrmPanel::buildKeys() {
    struct Key {
        KeyArea **field;
        const char *name;
        QRect rect;
        std::uint8_t code; // 0: handled apart
    };
    namespace C = lx742::Cmd;
    // One row for each key: the member to fill, its object name, its place on the picture and the
    // code to send. A key added here also belongs in the list of setKeysEnabled(), or it stays
    // live while the others are disabled.
    const Key keys[] = {
        {&btnPower, "btnPower", {149, 176, 41, 36}, 0},
        {&btnRECALL, "btnRECALL", {95, 239, 42, 27}, C::KeyRecall},
        {&btnLevel, "btnLevel", {153, 242, 30, 28}, C::KeyUp},
        {&btnDown, "btnDown", {155, 280, 30, 28}, C::KeyDown},
        {&btnREC, "btnREC", {61, 281, 33, 28}, C::KeyRec},
        {&btnMEM, "btnMEM", {103, 287, 41, 25}, C::KeyMem},
        {&Label1, "Label1", {49, 334, 41, 25}, C::KeyClock},
        {&btnINTV, "btnINTV", {99, 334, 41, 25}, C::KeyIntv},
        {&btnMaxMin, "btnMaxMin", {153, 329, 32, 25}, 0},
        {&btnBackLight, "btnBackLight", {37, 378, 41, 25}, C::KeyBacklight},
        {&btnAC, "btnAC", {84, 378, 41, 25}, C::KeyAC},
        {&btnFast, "btnFast", {142, 376, 44, 25}, C::KeyFastSlow},
    };
    // code is copied into each connection, since the table is gone once this method returns. The
    // two rows with code 0 get no connection here; btnPower and btnMaxMin are wired below.
    for (const Key &k : keys) {
        *k.field = new KeyArea(k.name, k.rect, this);
        if (k.code)
            connect(*k.field, &KeyArea::clicked, this, [this, code = k.code] { sendKey(code); });
    }
    // Closes the frame rather than the panel, so that closing goes the same way as with
    // SpeedButton2. Nothing is sent to the meter here.
    connect(btnPower, &KeyArea::clicked, this, [this] { frameWindow()->close(); });

    btnMaxMin->setToolTip("single click to change MAX/MIN mode, mouse down 2 seconds  to cancel .");
    // This key needs both press and release, because how long it is held decides between changing
    // the mode and cancelling it. The session's key object is told of both, and the message
    // appears when mouseUp() returns false.
    connect(btnMaxMin, &KeyArea::pressed, this, [this] { session_.maxMinKey().mouseDown(); });
    connect(btnMaxMin, &KeyArea::released, this, [this] {
        if (!session_.maxMinKey().mouseUp())
            lx742::showMessage(this, "No Connection");
    });
}

// Everything is placed by hand in panel coordinates, with no layout. Parts that start hidden are
// switched on later through the PanelView setters.
void TfrmPanel::buildLcd() {
    auto label = [this](const char *name, int x, int y, const QString &text, const QFont &font,
                        bool visible) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        l->setFont(font);
        l->move(x, y);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, kInkColour);
        l->setPalette(p);
        l->adjustSize();
        l->setVisible(visible);
        return l;
    };
    // With an empty svg the label keeps its size but has no picture; the digits start like this
    // and get theirs from setDigitImage().
    auto image = [this](const char *name, const QRect &rect, const QString &svg, bool visible) {
        auto *l = new QLabel(this);
        l->setObjectName(name);
        l->setGeometry(rect);
        if (!svg.isEmpty())
            l->setPixmap(renderSvg(svg, rect.size()));
        l->setVisible(visible);
        return l;
    };

    // The last digit stands further off to make room for the decimal point: the third ends at 101
    // + 17 = 118, the point takes 5 pixels from there, and the fourth starts at 123.
    const int digitLefts[4] = {66, 84, 101, 123};
    for (int i = 0; i < 4; ++i) {
        MainD[i] = image(qPrintable(QString("MainD%1").arg(i + 1)), {digitLefts[i], 492, 17, 28},
                         {}, true);
        MainD[i]->installEventFilter(this);
    }
    imgPoint = image("imgPoint", {118, 513, 5, 5}, ":/point.svg", true);

    imgColorBar = new QLabel(this);
    imgColorBar->setObjectName("imgColorBar");
    imgColorBar->setGeometry(57, 447, 2, 8);
    imgColorBar->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The bar is drawn once at its full 101 pixels while the label is only 2 wide. Left alignment
    // makes a wider label uncover more of the same picture, so setBarWidth() never has to draw it
    // again.
    imgColorBar->setPixmap(renderSvg(":/colorbar.svg", {101, 8}, kLcdColour));
    // Tells Qt that the label paints every pixel itself, so nothing is erased beneath it. This is
    // why the picture is drawn on the LCD colour and not on a transparent ground.
    imgColorBar->setAttribute(Qt::WA_OpaquePaintEvent);

    const QFont small = lcdFont("Arial", 9, false);
    lblRangeLow = label("lblRangeLow", 55, 456, "30", small, true);
    lblRangeHigh = label("lblRangeHigh", 154, 456, "130", small, true);
    const QFont tag = lcdFont("Arial", 9);
    lblMAX = label("lblMAX", 83, 433, "MAX", tag, false);
    lblMIN = label("lblMIN", 105, 433, "MIN", tag, false);
    lblFAST = label("lblFAST", 125, 433, "FAST", tag, true);
    lbldBA = label("lbldBA", 145, 499, "dBA", lcdFont("Arial", 11), true);
    lblREC = label("lblREC", 108, 520, "", lcdFont("Arial", 11), true);
    const QFont clock = lcdFont("MS Sans Serif", 11);
    lblDate = label("lblDate", 80, 466, "", clock, true);
    lblTime = label("lblTime", 80, 477, "", clock, true);
    imgREAD = image("imgREAD", {132, 479, 24, 10}, ":/read.svg", false);
    lblReadNo = label("lblReadNo", 163, 472, "08", lcdFont("MS Sans Serif", 13), false);
    // Filled with the LCD colour, so the number covers whatever lies behind it.
    lblReadNo->setAutoFillBackground(true);
    QPalette lcd = lblReadNo->palette();
    lcd.setColor(QPalette::Window, kLcdColour);
    lblReadNo->setPalette(lcd);
    imgUNDER = image("imgUNDER", {56, 526, 28, 10}, ":/under.svg", false);
    imgOVER = image("imgOVER", {149, 526, 23, 10}, ":/over.svg", false);
    // The four battery pictures that follow share one rectangle, and setBatteryLevel() shows one
    // at a time.
    imgAutoOff = image("imgAutoOff", {74, 434, 8, 8}, ":/autooff.svg", false);
    for (int i = 0; i < 4; ++i)
        imgBatBar[i] = image(qPrintable(QString("imgBatBar%1").arg(i)), {49, 432, 22, 12},
                             QString(":/batbar%1.svg").arg(i), false);

    lblNoConnection =
        label("lblNoConnection", 49, 408, "No Connection", lcdFont("Arial", 16), false);
    QPalette red = lblNoConnection->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblNoConnection->setPalette(red);
}

// The labels are in no layout, so a new text does not resize them. Without adjustSize() a longer
// text would be cut off; lblREC, for one, starts empty.
void TfrmPanel::setCaption(QLabel *label, const QString &text) {
    label->setText(text);
    label->adjustSize();
}

// A position outside 0 to 3 or an index with no image is ignored, and the digit keeps its last
// picture.
void TfrmPanel::setDigitImage(int position, int index) {
    if (position >= 0 && position < 4 && index >= 0 && index < digitImages_.size())
        MainD[position]->setPixmap(digitImages_[index]);
}

// A level outside 0 to 3 matches no picture and so hides all four.
void TfrmPanel::setBatteryLevel(int level) {
    for (int i = 0; i < 4; ++i)
        imgBatBar[i]->setVisible(i == level);
}

void TfrmPanel::setClockShown(bool shown) {
    lblDate->setVisible(shown);
    lblTime->setVisible(shown);
}

void TfrmPanel::setReadShown(bool shown) {
    imgREAD->setVisible(shown);
    lblReadNo->setVisible(shown);
}

// The upper limit is the width of the drawn bar: 150 gives 101, and 0 or a negative value gives 1.
void TfrmPanel::setBarWidth(int pixels) {
    // Readings below the bar's range would give no width at all: keep a stub.
    imgColorBar->setFixedWidth(std::clamp(pixels, 1, 101));
}

void TfrmPanel::resetForConnection() {
    setCaption(lblREC, "");
    setClockShown(true);
}

void TfrmPanel::sendKey(std::uint8_t code) {
    session_.pressKey(code);
}

// Sees the events of imgPanel and the four digits before they do. Returning true ends an event
// here; false lets the label have it as well.
bool TfrmPanel::eventFilter(QObject *watched, QEvent *event) {
    // The picture and the digits drag the captionless window.
    QWidget *window = frameWindow();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() != Qt::LeftButton)
            return false;
        dragging_ = true;
        // The distance from the window's corner to the pointer, kept for the whole drag. With the
        // pointer at (500, 400) and the window at (100, 50) it is (400, 350); a move to (520, 410)
        // then puts the window at (120, 60). An MDI child's position counts from its parent, but
        // that shift is part of the offset and cancels out.
        dragOffset_ = e->globalPosition().toPoint() - window->pos();
        return true;
    }
    case QEvent::MouseMove:
        if (dragging_) {
            window->move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() -
                         dragOffset_);
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease:
        // The release of any button ends the drag.
        dragging_ = false;
        return false;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

// Events keep running during the wait, so the tick can finish and other handlers may run before
// this returns. The answer is true in every case: closing may be delayed here but is not refused.
bool TfrmPanel::FormCloseQuery() {
    // A blink tick may be drawing on the labels further up the stack.
    lx742::processEventsWhile(session_.platform(), session_.link().BlinkBusy);
    return true;
}

void TfrmPanel::closeEvent(QCloseEvent *event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    // Sent only for a close that goes ahead, and while the panel still exists.
    emit closed();
}

// btnPower is disabled too, but SpeedButton1 and SpeedButton2 are not in the list, so the window
// can still be minimized and closed.
void TfrmPanel::setKeysEnabled(bool enabled) {
    for (KeyArea *key : {btnPower, btnRECALL, btnLevel, btnDown, btnREC, btnMEM, Label1, btnINTV,
                         btnMaxMin, btnBackLight, btnAC, btnFast})
        key->setEnabled(enabled);
}
