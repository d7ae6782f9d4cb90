#pragma once

#include <QPixmap>

// The launcher's artwork, drawn: the background and the two marks.
namespace LauncherArt {
QPixmap background(const QSize &size);
QPixmap mark(bool ticked, const QSize &size);
} // namespace LauncherArt
