#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

// Puts window into the area as a child window that is freed when closed,
// shown with the client size the window wants: the frame adds its title bar
// and borders around it.
inline QMdiSubWindow *addSubWindowAtSize(QMdiArea &area, QWidget &window) {
    const QSize wanted = window.size();
    QMdiSubWindow *frame = area.addSubWindow(&window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->show();
    frame->resize(frame->size() - window.size() + wanted);
    return frame;
}
