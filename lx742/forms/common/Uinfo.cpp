/*
 * Shows a text line over an activity bar in a small window of fixed size in the MDI area. The
 * caller puts it up with showIn() and then moves the bar with stepActivity() while its own work
 * keeps the event loop waiting.
 */
#include "forms/common/Uinfo.h"

#include "forms/common/ActivityBar.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

TfrmInfo::TfrmInfo(QWidget *parent) : QWidget(parent) {
    setObjectName("frmInfo");
    setWindowTitle("Information");
    Label1 = new QLabel("Preparing to load .....", this);
    Label1->setObjectName("Label1");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->addWidget(Label1);
    // Our addition: the preparation takes seconds, and the hourglass alone
    // does not say that work goes on.
    barActivity = new ActivityBar(this);
    barActivity->setObjectName("barActivity");
    barActivity->setFixedHeight(barActivity->fontMetrics().height());
    layout->addWidget(barActivity);
}

void TfrmInfo::setText(const QString &text) {
    Label1->setText(text);
}

void TfrmInfo::stepActivity(qint64 tickMs) {
    barActivity->step(tickMs);
}

QMdiSubWindow *TfrmInfo::showIn(QMdiArea &area) {
    QMdiSubWindow *frame =
        area.addSubWindow(this, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint);
    // The frame holds this widget as its child, so closing the frame frees both, and pointers to
    // either are dead afterwards.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->adjustSize();
    frame->setFixedSize(frame->sizeHint());
    QRect r = frame->geometry();
    // The frame is a child of the area's viewport, so the viewport's own rectangle gives the
    // centre in the coordinates that move() takes.
    r.moveCenter(area.viewport()->rect().center());
    frame->move(r.topLeft());
    frame->show();
    // Shown before the exchange blocks the event loop.
    frame->repaint();
    return frame;
}
