/*
 * Shows a transfer's progress in two successive windows, an information window while the link is
 * prepared and then a scope window that counts bytes and offers Cancel. The transfer drives it
 * through the Progress calls, and cancelRequested() also keeps the program's windows responsive.
 * Both windows are held by QPointer, so the closing helpers may run repeatedly.
 */
#include "forms/logger/DownloadProgressWindow.h"

#include "forms/common/Uinfo.h"
#include "forms/common/Uscope.h"
#include "forms/common/Workspace.h"
#include "link/Platform.h"

#include <QMdiSubWindow>

DownloadProgressWindow::DownloadProgressWindow(Workspace &workspace, lx742::Platform &platform)
    : workspace_(workspace), platform_(platform) {}

DownloadProgressWindow::~DownloadProgressWindow() {
    // Whatever ended the transfer, no window of it stays behind.
    closeInfo();
    closeScope();
}

TfrmInfo *DownloadProgressWindow::frmInfo() const {
    return info_;
}

TfrmScope *DownloadProgressWindow::frmScope() const {
    return scope_;
}

void DownloadProgressWindow::preparing(bool shown) {
    if (shown) {
        // A repeated call keeps the first window, and with it the remembered active one.
        if (!info_) {
            // Read before the new window is added, which may itself become the active one.
            activeBefore_ = workspace_.activeChildWindow();
            info_ = new TfrmInfo;
            workspace_.addWindow(*info_);
        }
    } else {
        closeInfo();
    }
}

void DownloadProgressWindow::started(int totalBytes) {
    closeInfo();
    OpenDownloadProgress(totalBytes);
}

void DownloadProgressWindow::OpenDownloadProgress(int total) {
    closeScope();
    scope_ = new TfrmScope(workspace_.dialogParent());
    // Closing the window deletes it and turns scope_ null, hence the tests before its use.
    scope_->setAttribute(Qt::WA_DeleteOnClose);
    scope_->setUpDownload(total);
    // Our addition: a transfer of a minute and more can be stopped.
    scope_->showCancel();
    scope_->show();
    scope_->setResult(TfrmScope::ResultNone);
    // Painted at once, as events run only when the transfer polls.
    workspace_.dialogParent()->repaint();
}

void DownloadProgressWindow::advanced(int bytes) {
    if (!scope_)
        return;
    scope_->setBytesReceived(bytes);
}

bool DownloadProgressWindow::cancelRequested() {
    if (info_)
        info_->stepActivity(platform_.tickMs());
    platform_.processEvents();
    // Read after the events have run, so a click on Cancel counts in the same poll.
    return scope_ && scope_->result() == TfrmScope::ResultCancel;
}

void DownloadProgressWindow::finished() {
    closeScope();
}

void DownloadProgressWindow::closeInfo() {
    if (info_) {
        // Inside the workspace the window sits in a frame. Deleting the frame takes the window
        // with it, while deleting only the window would leave an empty frame.
        if (auto *frame = qobject_cast<QMdiSubWindow *>(info_->parentWidget()))
            delete frame;
        else
            delete info_.data();
        // The area would activate whichever window comes next in its stack;
        // the one the user was at comes back instead.
        if (activeBefore_)
            workspace_.activateChildWindow(activeBefore_);
    }
}

void DownloadProgressWindow::closeScope() {
    if (scope_) {
        scope_->hide();
        delete scope_.data();
    }
}
