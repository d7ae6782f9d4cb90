#pragma once

#include "forms/common/Workspace.h"

#include <QWidget>

class ActivityBar;
class QLabel;
class QMdiArea;
class QMdiSubWindow;

// The "Information" window: one line telling the user that a long exchange
// with the meter is being prepared, over a bar that moves meanwhile. A small
// child of the main window's MDI area with a single border and only the
// system menu; closing it frees it.
class TfrmInfo : public QWidget, public WorkspaceWindow {
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget *parent = nullptr);

    // Puts the window into area, centred, and shows it at once.
    QMdiSubWindow *showIn(QMdiArea &area) override;
    // Moves the bar to where tickMs puts it, and paints it at once.
    void stepActivity(qint64 tickMs);
    // The line that says what is being done.
    void setText(const QString &text);

private:
    QLabel *Label1;
    ActivityBar *barActivity;
};
