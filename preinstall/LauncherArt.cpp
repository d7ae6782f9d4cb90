/*
 * Paints the launcher's pictures with QPainter at the requested size, so no image files are
 * needed. The background carries the captions, while the marks are separate transparent pixmaps
 * that the window lays over it. The caption positions are fixed pixels and have to agree with the
 * label positions in the window.
 */
#include "LauncherArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace LauncherArt {

QPixmap background(const QSize &size) {
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(24, 70, 124));
    sky.setColorAt(1, QColor(190, 212, 236));
    p.fillRect(pixmap.rect(), sky);
    // A sound wave across the top, for the sound level meter.
    QPainterPath wave;
    wave.moveTo(0, 30);
    // The sine swings 10 pixels around y = 30 and the exponential flattens it to the right: x = 28
    // gives about 30 + 10 * 1.0 * 0.95 = 39.5.
    for (int x = 0; x <= size.width(); x += 4)
        wave.lineTo(x, 30 + 10 * std::sin(x / 18.0) * std::exp(-x / 600.0));
    p.setPen(QPen(QColor(255, 255, 255, 120), 2));
    p.drawPath(wave);

    QFont title = p.font();
    title.setPixelSize(22);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size.width() - 16, 44), Qt::AlignRight | Qt::AlignVCenter, "LX742");

    QFont choice = p.font();
    choice.setPixelSize(17);
    choice.setBold(false);
    p.setFont(choice);
    // Same top and height as the first mark's label; the next caption matches the second mark's.
    p.drawText(QRect(100, 55, size.width() - 110, 23), Qt::AlignLeft | Qt::AlignVCenter,
               "USB-Serial Driver (CP210x)");
    p.drawText(QRect(100, 110, size.width() - 110, 25), Qt::AlignLeft | Qt::AlignVCenter,
               "LX745 Program");
    return pixmap;
}

QPixmap mark(bool ticked, const QSize &size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Two pixels less leave room for the outline: a 23 x 23 mark gets a 21-pixel box starting at
    // (1, 1).
    const int side = std::min(size.width(), size.height()) - 2;
    const QRectF box((size.width() - side) / 2.0, (size.height() - side) / 2.0, side, side);
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(box, 3, 3);
    if (ticked) {
        QPainterPath tick;
        tick.moveTo(box.left() + side * 0.2, box.top() + side * 0.55);
        tick.lineTo(box.left() + side * 0.42, box.top() + side * 0.78);
        tick.lineTo(box.left() + side * 0.82, box.top() + side * 0.22);
        p.setPen(QPen(QColor(20, 140, 40), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
    return pixmap;
}

} // namespace LauncherArt
