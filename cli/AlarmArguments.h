#pragma once

#include "monitor/Alarms.h"

#include <QStringList>
#include <optional>

namespace lx742::cli {

// The monitor's alarm options, taken out of args: --alarm RULE (again for
// each further alarm), --alarm-min-duration SECONDS (0), --alarm-hysteresis
// DB (2) and --on-alarm PROGRAM. None, with why naming the argument at
// fault, when one cannot be used.
std::optional<AlarmSettings> takeAlarmArguments(QStringList &args, QString *why);

} // namespace lx742::cli
