// The main window's status bar and what it shows of the link: the port and
// its state, the port list, the hidden frame counts and the hourglass.
#include "forms/panel/Upanel.h"
#include "forms/shell/Uabout.h"
#include "forms/shell/Umain.h"
#include "session/MeterSession.h"

#include <QApplication>
#include <QLabel>
#include <QStatusBar>

#include <algorithm>

void TfrmMain::buildStatusBar() {
    QStatusBar *bar = statusBar();
    bar->setObjectName("StatusBar1");
    bar->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(bar);
    StatusPanel0->setObjectName("StatusPanel0");
    StatusPanel1 = new QLabel(bar);
    StatusPanel1->setObjectName("StatusPanel1");
    for (QLabel *panel : {StatusPanel0, StatusPanel1}) {
        panel->setMinimumWidth(50);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        bar->addWidget(panel);
    }
}

// LinkObserver

void TfrmMain::linkChanged() {
    showPortList();
    updateStatus();
    updateMenus();
}

void TfrmMain::showPortList() {
    const lx742::LinkState &link = session_->link();
    QStringList shown;
    for (int i = 0; i < ComboBoxDeviceName->count(); ++i)
        shown << ComboBoxDeviceName->itemText(i);
    if (shown == link.ports && ComboBoxDeviceName->currentIndex() == link.selectedPort)
        return;
    const QSignalBlocker blocker(ComboBoxDeviceName);
    if (shown != link.ports) {
        ComboBoxDeviceName->clear();
        ComboBoxDeviceName->addItems(link.ports);
    }
    ComboBoxDeviceName->setCurrentIndex(link.selectedPort);
    // The search blocks the event loop: show the port being tried now.
    ComboBoxDeviceName->repaint();
}

void TfrmMain::updateStatus() {
    const lx742::LinkState &link = session_->link();
    QString port;
    QString state;
    switch (link.status) {
    case lx742::LinkStatus::Searching:
        break;
    case lx742::LinkStatus::Connected:
        port = link.portInUse();
        state = "On Connection";
        break;
    case lx742::LinkStatus::Off:
        port = link.portInUse();
        state = "Off Connection";
        break;
    case lx742::LinkStatus::Lost:
        port = link.portText();
        state = "No Connection";
        break;
    }
    if (link.status != lx742::LinkStatus::Searching && link.ports.isEmpty()) {
        // Only when no port could be opened at all is permission or another
        // program worth a word: otherwise the port that did open is named.
        if (!link.permissionDenied.isEmpty())
            port = QString("No permission to open %1: join the dialout group")
                       .arg(link.permissionDenied.join(", "));
        else if (!link.portsBusy.isEmpty())
            port = QString("%1 is in use by another program").arg(link.portsBusy.join(", "));
        else
            port = "No serial port";
    }
    StatusPanel0->setText(port);
    StatusPanel1->setText(state);
    if (PanelWindow)
        PanelWindow->setNoConnectionShown(!link.MeterConnected);
}

void TfrmMain::searchingPort(const QString &port) {
    if (splash_)
        splash_->showStatus("Searching Meter on " + port);
}

void TfrmMain::streamStarting() {
    if (PanelWindow)
        PanelWindow->resetForConnection();
}

void TfrmMain::framesCounted() {
    const lx742::LinkState &link = session_->link();
    Label1->setText(QString("%1/%2").arg(link.ChecksumErrors).arg(link.FramesFramed));
}

void TfrmMain::busyChanged(bool busy) {
    // Busy scopes nest (the recall quiesces the link, which is busy too):
    // the hourglass goes when the outermost one ends.
    busyDepth_ = std::max(0, busyDepth_ + (busy ? 1 : -1));
    const bool wanted = busyDepth_ > 0;
    if (wanted == busyShown_)
        return;
    busyShown_ = wanted;
    if (wanted)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
