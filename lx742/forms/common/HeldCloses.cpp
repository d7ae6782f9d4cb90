/*
 * Filters close events away from the watched windows while the object lives, and asks for them
 * again when it ends. eventFilter() notes each refused close in held_; the destructor takes the
 * filters off before it queues the closes, so that they reach the windows unfiltered.
 */
#include "forms/common/HeldCloses.h"

#include <QCloseEvent>
#include <QMdiSubWindow>

HeldCloses::HeldCloses(std::initializer_list<QWidget *> windows) {
    for (QWidget *window : windows) {
        if (!window)
            continue;
        // The frame in the area is what its close box and the Window menu close.
        for (QWidget *w = window; w; w = w->parentWidget()) {
            if (qobject_cast<QMdiSubWindow *>(w)) {
                watch(w);
                break;
            }
        }
        watch(window->window());
    }
}

HeldCloses::~HeldCloses() {
    // A QPointer is null once its window has been freed, so both loops skip such windows.
    for (const QPointer<QWidget> &w : watched_)
        if (w)
            w->removeEventFilter(this);
    // Asked again from the event loop, once the work has returned.
    for (const QPointer<QWidget> &w : held_)
        if (w)
            QMetaObject::invokeMethod(w, [window = w.data()] { window->close(); },
                                      Qt::QueuedConnection);
}

void HeldCloses::watch(QWidget *window) {
    // Child windows given together can share one main window, which is watched once.
    for (const QPointer<QWidget> &w : watched_)
        if (w == window)
            return;
    watched_.emplace_back(window);
    window->installEventFilter(this);
}

bool HeldCloses::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::Close)
        return false;
    auto *window = static_cast<QWidget *>(watched);
    event->ignore();
    // A window asked to close several times is held once, so its questions come once.
    for (const QPointer<QWidget> &w : held_)
        if (w == window)
            return true;
    held_.emplace_back(window);
    return true;
}
