#pragma once

#include "forms/common/GraphRole.h"

#include <QRect>
#include <QSize>

class QMdiArea;
class QMdiSubWindow;
class QString;
class QWidget;
class TfrmGraph;

// A child window that knows how it sits in the workspace: its frame, size and place.
class WorkspaceWindow {
public:
    virtual ~WorkspaceWindow() = default;
    // Puts the window into the area, shown; it is freed when closed.
    virtual QMdiSubWindow *showIn(QMdiArea &area) = 0;
};

// Where the commands' windows live: the main window's area of child windows.
// Commands open, show and save windows through it, never through the main
// window's widgets.
class Workspace {
public:
    virtual ~Workspace() = default;

    // A new graph window, shown, with its caption and role; freed when closed.
    virtual TfrmGraph *newGraphWindow(const QString &caption, GraphRole role) = 0;
    virtual void addWindow(WorkspaceWindow &window) = 0;
    // Shows a window at its normal size, also when it was minimised.
    virtual void showWindow(QWidget *window) = 0;
    // Makes window the one the user is at.
    virtual void activateChildWindow(QWidget *window) = 0;
    // The window the user is at; null when none is.
    virtual QWidget *activeChildWindow() const = 0;
    // The frame of window at rect, in the area's coordinates.
    virtual void placeWindow(QWidget *window, const QRect &rect) = 0;
    virtual QSize areaSize() const = 0;
    // The parent for messages and dialogs.
    virtual QWidget *dialogParent() = 0;
    // The Save command for one window (a close prompt names its own window).
    virtual void saveWindow(QWidget *window) = 0;
};
