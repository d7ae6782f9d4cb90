/*
 * Splits a length in milliseconds into its largest units, dropping fractions of a second.
 */
#include "DurationText.h"

#include <QStringList>

namespace lx742::cli {

QString durationText(qint64 ms) {
    struct Unit {
        qint64 seconds;
        const char *name;
    };
    constexpr Unit kUnits[] = {{86400, "d"}, {3600, "h"}, {60, "min"}, {1, "s"}};
    qint64 left = ms < 0 ? 0 : ms / 1000;
    QStringList parts;
    for (const Unit &u : kUnits) {
        const qint64 n = left / u.seconds;
        left %= u.seconds;
        // A zero after the first unit counts as a part, so 1 d 0 h 5 min stops at the hours and
        // ends as "1 d".
        if (n > 0 || !parts.isEmpty())
            parts << QString("%1 %2").arg(n).arg(u.name);
        if (parts.size() == 2)
            break;
    }
    if (parts.size() == 2 && parts[1].startsWith("0 "))
        parts.removeLast();
    return parts.isEmpty() ? QString("0 s") : parts.join(' ');
}

} // namespace lx742::cli
