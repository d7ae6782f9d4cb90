#pragma once

#include "LoggerMemory.h"

#include <QDateTime>

namespace lx742::sim {

// What the simulator's memory holds when nobody gives it an image: three
// data sets recorded the day before `now` and a few readings stored with the
// MEM key, so that a user trying the program without a meter has something
// to download and recall.
LoggerMemory demoMemory(const QDateTime &now);

} // namespace lx742::sim
