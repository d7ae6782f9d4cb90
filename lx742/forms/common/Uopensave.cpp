/*
 * Offers a choice of buttons, each of which ends the dialog with its own result code. A caller
 * first runs setUpSave() or setUpOpen(), which set the caption and finish with fitTexts(), and
 * then choose(), which runs the dialog or hands it to the chooser. The chooser is shared by the
 * whole program, not kept per dialog.
 */
#include "forms/common/Uopensave.h"

#include <QPushButton>

namespace {
std::function<int(TfrmOpenSave &)> &chooser() {
    static std::function<int(TfrmOpenSave &)> c;
    return c;
}
} // namespace

TfrmOpenSave::TfrmOpenSave(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint) {
    setObjectName("frmOpenSave");
    setWindowTitle("Oepn");
    setFixedSize(kClientWidth, kClientHeight);
    auto button = [this](const char *name, const QString &text, int top, int result) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setGeometry(24, top, kButtonWidth, 33);
        // done() ends exec() with this value. A button's code must not be 0, which choose() takes
        // for a dialog closed without a button.
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        return b;
    };
    btnOpenSets = button("btnOpenSets", "Save all data sets to a data set collection file(*.set)",
                         16, ResultSets);
    btnOpenSingleSet = button("btnOpenSingleSet", "Save single selected  data set to a  file", 64,
                              ResultSingleSet);
    btnOpenCapture = button("btnOpenCapture", "Open Capture File", 112, ResultCapture);
    btnOpenCapture->hide();
    Button1 = button("Button1", "Cancel", 162, ResultCancel);
}

// Leaves the button texts as the constructor set them, so it expects a dialog that has not been
// set up for opening.
void TfrmOpenSave::setUpSave() {
    setWindowTitle("Save File");
    btnOpenCapture->hide();
    fitTexts();
}

void TfrmOpenSave::setUpOpen(bool commaDecimal) {
    setWindowTitle("Open File");
    btnOpenSets->setText("Open a data set collection file(*.rec)");
    btnOpenSingleSet->setText(commaDecimal ? "Open single data flle(*.TXT,*.GHF)"
                                           : "Open single data file(*.TXT,*.CSV,*.GHF)");
    btnOpenCapture->show();
    fitTexts();
}

void TfrmOpenSave::fitTexts() {
    // The designed 305 pixels hold the captions in the designed font; the
    // system's font may need more, and the dialog grows with the buttons.
    int width = kButtonWidth;
    // The capture button is measured even while it is hidden, so the buttons share one width in
    // either form.
    for (QPushButton *b : {btnOpenSets, btnOpenSingleSet, btnOpenCapture, Button1})
        width = std::max(width, b->fontMetrics().horizontalAdvance(b->text()) + 24);
    for (QPushButton *b : {btnOpenSets, btnOpenSingleSet, btnOpenCapture, Button1})
        b->resize(width, b->height());
    // The room beside the buttons stays 359 - 305 = 54 pixels: a caption 330 wide makes buttons of
    // 354 and a dialog of 408.
    setFixedSize(kClientWidth - kButtonWidth + width, kClientHeight);
}

int TfrmOpenSave::choose() {
    if (chooser())
        return chooser()(*this);
    const int result = exec();
    // The close box and Escape leave the rejected result (0): as Cancel.
    return result == QDialog::Rejected ? int(ResultCancel) : result;
}

// An empty function brings the real dialog back.
void TfrmOpenSave::setChooser(std::function<int(TfrmOpenSave &)> c) {
    chooser() = std::move(c);
}
