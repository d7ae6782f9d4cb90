/*
 * One dialog with several uses: a question for a range of lines, and progress windows for saving,
 * reading, graphing and downloading. The constructor makes the controls hidden; each setUp method
 * hides them all again and shows its own set. A modal use ends when a button closes it with a
 * result. A non-modal one stays open while its caller feeds it progress and polls result(), and
 * events must be pumped meanwhile or no click arrives.
 */
#include "forms/common/Uscope.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace {

// An explicitly hidden child stays hidden when its dialog is shown, so a control appears only once
// it is shown itself. The position counts from the control's parent: for the controls in
// GroupBox1, from the corner of that box.
template <typename W> W *place(W *w, const char *name, int left, int top, int width, int height) {
    w->setObjectName(name);
    w->setGeometry(left, top, width, height);
    w->hide();
    return w;
}

} // namespace

TfrmScope::TfrmScope(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint) {
    setObjectName("frmScope");
    setWindowTitle("Print Range");
    resize(kOuterWidth, kOuterHeight); // fitted to the frame when shown

    GroupBox1 = place(new QGroupBox(this), "GroupBox1", 4, 10, 238, 62);
    radAll = place(new QRadioButton("&All", GroupBox1), "radAll", 13, 8, 129, 25);
    radAll->setChecked(true);
    radNo = place(new QRadioButton("&Select", GroupBox1), "radNo", 13, 32, 65, 25);
    Label1 = place(new QLabel("&from", GroupBox1), "Label1", 78, 35, 20, 13);
    edtSelFrom = place(new QLineEdit(GroupBox1), "edtSelFrom", 105, 30, 49, 21);
    Label1->setBuddy(edtSelFrom);
    Label2 = place(new QLabel("&to", GroupBox1), "Label2", 158, 36, 9, 13);
    edtSelTo = place(new QLineEdit(GroupBox1), "edtSelTo", 174, 30, 56, 21);
    Label2->setBuddy(edtSelTo);

    BitBtn1 = place(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this),
                    "BitBtn1", 248, 16, 73, 25);
    BitBtn1->setDefault(true);
    BitBtn2 =
        place(new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), "Cancel", this),
              "BitBtn2", 248, 48, 73, 25);
    // The buttons go through press() and not accept() or reject(), so that in a non-modal window
    // they leave a result and the window stays in sight.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { press(ResultOk); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { press(ResultCancel); });

    SText1 = place(new QLabel("bytes received", this), "SText1", 17, 16, 73, 17);
    SText2 = place(new QLabel("total bytes", this), "SText2", 16, 43, 52, 17);
    lblBytesReceived = place(new QLabel(this), "lblBytesReceived", 113, 14, 88, 19);
    lblTotalBytes = place(new QLabel(this), "lblTotalBytes", 114, 43, 88, 19);

    Progress1 = place(new QProgressBar(this), "Progress1", 0, 77, 321, 17);
    Progress1->setRange(0, 100);
    Progress1->setValue(0);
    Progress1->setTextVisible(false);
}

// Clears away the controls of an earlier use before the next one shows its own. A control added to
// the dialog must join this list, or it stays visible from one use to the next.
void TfrmScope::hideAllControls() {
    setShown({GroupBox1, radAll, radNo, Label1, edtSelFrom, Label2, edtSelTo, BitBtn1, BitBtn2,
              SText1, SText2, lblBytesReceived, lblTotalBytes, Progress1},
             false);
}

void TfrmScope::setShown(std::initializer_list<QWidget *> controls, bool shown) {
    for (QWidget *w : controls)
        w->setVisible(shown);
}

void TfrmScope::fitCaptions() {
    // The designed sizes fit the designer's font; the system's may need more
    // room, and there is room to the right of them.
    for (QLabel *caption : {SText1, SText2}) {
        // The labels grow but never shrink: SText1 is made 73 by 17, and a wanted size of 90 by 15
        // makes it 90 by 17. The hint follows the current text, so the texts must be set before
        // this runs.
        const QSize wanted = caption->sizeHint();
        caption->resize(std::max(caption->width(), wanted.width()),
                        std::max(caption->height(), wanted.height()));
    }
}

void TfrmScope::setUpRange(int lastLine) {
    hideAllControls();
    setWindowTitle("Save File");
    // All is chosen at first; the fields already hold the full range, 1 to lastLine, for a user
    // who turns to Select.
    radAll->setChecked(true);
    edtSelFrom->setText("1");
    edtSelTo->setText(QString::number(lastLine));
    setShown({GroupBox1, radAll, radNo, edtSelFrom, edtSelTo, BitBtn1, BitBtn2}, true);
}

void TfrmScope::setUpSaving(int lines) {
    hideAllControls();
    setWindowTitle("Saving Progress");
    Progress1->setRange(0, lines);
    Progress1->setValue(0);
    Progress1->show();
    SText1->setText("saving.....");
    SText1->show();
    BitBtn2->show();
    // Clears the result of an earlier use, as a leftover ResultCancel would stop the new saving at
    // its first check.
    setResult(0);
    fitCaptions();
}

// Has no bar: the status label itself starts at "0", and setStatusText() changes it.
void TfrmScope::setUpReading() {
    hideAllControls();
    setWindowTitle("Open Progress");
    SText1->setText("0");
    SText1->show();
    BitBtn2->show();
    setResult(-1);
    fitCaptions();
}

// Offers no Cancel button, so Escape does nothing here, yet the close box still leaves
// ResultCancel through reject().
void TfrmScope::setUpGraphing(int rows) {
    hideAllControls();
    setWindowTitle("Graphing Progress");
    SText1->setText("graphing.....");
    SText1->show();
    Progress1->setRange(0, rows);
    Progress1->setValue(0);
    Progress1->show();
    setResult(0);
    fitCaptions();
}

// Cancel stays out of sight until showCancel() is called, and Escape has no effect until then.
void TfrmScope::setUpDownload(int totalBytes) {
    hideAllControls();
    setWindowTitle("Data Retriving Progress");
    Progress1->setRange(0, totalBytes);
    Progress1->setValue(0);
    Progress1->show();
    lblTotalBytes->setText(QString::number(totalBytes));
    lblTotalBytes->show();
    lblBytesReceived->setText("0");
    lblBytesReceived->show();
    SText1->setText("bytes received");
    SText1->show();
    SText2->setText("total bytes");
    SText2->show();
    fitCaptions();
}

bool TfrmScope::allLinesChosen() const {
    return radAll->isChecked();
}

QString TfrmScope::fromLineText() const {
    return edtSelFrom->text();
}

QString TfrmScope::toLineText() const {
    return edtSelTo->text();
}

void TfrmScope::setStatusText(const QString &text) {
    SText1->setText(text);
}

int TfrmScope::progress() const {
    return Progress1->value();
}

// QProgressBar ignores a value outside its range, so the bar then stays where it was.
void TfrmScope::setProgress(int value) {
    Progress1->setValue(value);
}

void TfrmScope::setBytesReceived(int bytes) {
    lblBytesReceived->setText(QString::number(bytes));
    // Held to the maximum, so that a surplus fills the bar and is not ignored: with a total of
    // 1000 and 1024 received, the label says 1024 and the bar stands at 1000.
    Progress1->setValue(std::min(bytes, Progress1->maximum()));
}

void TfrmScope::showCancel() {
    BitBtn2->show();
}

// A button only leaves its value; like any dialog, only a modal window closes.
void TfrmScope::press(int result) {
    if (isModal())
        done(result);
    else
        setResult(result);
}

// Reached through the title bar's close box (and any caller's reject()): it
// never counts as OK. A non-modal window goes out of sight but its caller
// still owns and closes it.
void TfrmScope::reject() {
    if (isModal()) {
        done(ResultCancel);
    } else {
        setResult(ResultCancel);
        // QDialog refuses a close event if the window is still visible after reject(), so without
        // this the close box and close() would have no effect.
        hide();
    }
}

// Escape acts as the Cancel button, and only while that button is there.
void TfrmScope::keyPressEvent(QKeyEvent *event) {
    if (event->matches(QKeySequence::Cancel)) {
        if (BitBtn2->isVisible() && BitBtn2->isEnabled())
            BitBtn2->click();
        // The key ends here even when the button is hidden: passed on, QDialog would answer Escape
        // with reject() and so cancel.
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmScope::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimized window is restored.
    // Fitting again then would undo a move by the user.
    if (!event->spontaneous())
        fitOuterSizeAndCentre();
}

// The design size includes the window frame; the frame is only known once the
// platform has a window for it (where none is reported, the frame is taken as
// empty).
void TfrmScope::fitOuterSizeAndCentre() {
    const QSize frame = frameGeometry().size() - geometry().size();
    // resize() sets the area inside the frame, so the frame is taken off: one that adds 16 by 39
    // pixels leaves the inside 16 narrower and 39 lower than the outer size.
    resize(QSize(kOuterWidth, kOuterHeight) - frame);
    if (const QScreen *s = screen()) {
        QRect outer(QPoint(), QSize(kOuterWidth, kOuterHeight));
        outer.moveCenter(s->availableGeometry().center());
        // move() places the corner of the frame and not of the area inside it, so the outer
        // rectangle is the one to centre.
        move(outer.topLeft());
    }
}
