#include "forms/common/CaptionlessSubWindow.h"

namespace {
constexpr Qt::WindowFlags kStripFlags = Qt::SubWindow | Qt::WindowTitleHint |
                                        Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                        Qt::WindowCloseButtonHint;
} // namespace

CaptionlessSubWindow::CaptionlessSubWindow(QWidget *widget) {
    setWidget(widget);
    setWindowTitle(widget->windowTitle());
    setAttribute(Qt::WA_DeleteOnClose);
    becomeCaptionless();
    // Every way back from the strip (its buttons, a double click, the menus)
    // ends here.
    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
                if ((before & Qt::WindowMinimized) && !(now & Qt::WindowMinimized)) {
                    becomeCaptionless();
                    show();
                }
            });
}

void CaptionlessSubWindow::becomeCaptionless() {
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    setFixedSize(widget()->size());
}

void CaptionlessSubWindow::minimizeToStrip() {
    // Without a caption bar a minimised child has nothing to show and
    // shrinks to nothing, so it gets one for as long as it is minimised.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setWindowFlags(kStripFlags);
    showMinimized();
}
