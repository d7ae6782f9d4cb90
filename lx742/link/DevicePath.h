#pragma once

#include <QString>

namespace lx742 {

// Why a path the user gave as a port cannot be a serial device ("is a
// folder", "is a regular file"), said with the path; empty for a character
// device, and for a path where nothing is yet (an adapter not plugged in).
QString notASerialDevice(const QString &path);

} // namespace lx742
