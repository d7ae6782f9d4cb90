/*
 * Turns left-button mouse events on a label into pressed, released and clicked signals; other
 * buttons are ignored.
 */
#pragma once

#include <QLabel>
#include <QMouseEvent>

// A transparent, clickable area over a key of the meter's picture.
class KeyArea : public QLabel {
    Q_OBJECT
public:
    KeyArea(const QString &name, const QRect &geometry, QWidget *parent) : QLabel(parent) {
        setObjectName(name);
        setGeometry(geometry);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_TranslucentBackground);
    }

signals:
    void pressed();
    void released();
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *e) override {
        if (e->button() == Qt::LeftButton)
            emit pressed();
    }
    void mouseReleaseEvent(QMouseEvent *e) override {
        if (e->button() != Qt::LeftButton)
            return;
        emit released();
        // The release reaches this area even when the mouse has left it, so released() always
        // follows but clicked() needs the mouse still inside.
        if (rect().contains(e->position().toPoint()))
            emit clicked();
    }
};
