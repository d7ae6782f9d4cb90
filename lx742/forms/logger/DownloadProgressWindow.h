#pragma once

#include "link/Progress.h"

#include <QPointer>

class QWidget;
class TfrmInfo;
class TfrmScope;
class Workspace;

namespace lx742 {
class Platform;
}

// The windows of a memory download as the transfer drives them: the
// "Information" window while the link is prepared, then the progress window
// in its download form, whose Cancel button asks the transfer to stop.
class DownloadProgressWindow : public lx742::Progress {
public:
    DownloadProgressWindow(Workspace &workspace, lx742::Platform &platform);
    ~DownloadProgressWindow() override;
    DownloadProgressWindow(const DownloadProgressWindow &) = delete;
    DownloadProgressWindow &operator=(const DownloadProgressWindow &) = delete;

    void preparing(bool shown) override;
    void started(int totalBytes) override;
    void advanced(int bytes) override;
    bool cancelRequested() override;
    void finished() override;

    TfrmInfo *frmInfo() const;
    TfrmScope *frmScope() const;

private:
    void OpenDownloadProgress(int total);
    void closeInfo();
    void closeScope();

    Workspace &workspace_;
    lx742::Platform &platform_;
    QPointer<TfrmInfo> info_;
    QPointer<QWidget> activeBefore_;
    QPointer<TfrmScope> scope_;
};
