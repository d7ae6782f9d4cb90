#pragma once

#include "graph/DateTimeValue.h"
#include "graph/GraphPoints.h"
#include "settings/Conventions.h"

#include <initializer_list>

namespace lx742::test {

// Month/day/year with '/' and a 12-hour clock, '.' for decimals.
inline Conventions usConventions() {
    Conventions c;
    c.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    c.shortDateFormat = "M/d/yyyy";
    c.longTimeFormat = "h:mm:ss AP";
    return c;
}

// Day.month.year, ',' for decimals and '.' between the time's fields.
inline Conventions germanConventions() {
    Conventions c;
    c.locale = QLocale(QLocale::German, QLocale::Germany);
    c.shortDateFormat = "dd.MM.yyyy";
    c.longTimeFormat = "HH.mm.ss";
    return c;
}

inline const QDateTime kNewYearsEve(QDate(2008, 12, 31), QTime(14, 5, 9));

// Points whose X lies the given seconds after start.
inline PointVectors pointsAfter(const QDateTime &start,
                                std::initializer_list<std::pair<double, float>> points) {
    PointVectors v;
    const double t0 = toDateTimeValue(start);
    for (const auto &[seconds, level] : points) {
        v.xs.push_back(t0 + seconds / kSecondsPerDay);
        v.ys.push_back(level);
    }
    return v;
}

// Levels one second apart from start.
inline PointVectors levelsEverySecond(const QDateTime &start, std::initializer_list<float> levels) {
    PointVectors v;
    const double t0 = toDateTimeValue(start);
    int i = 0;
    for (float level : levels) {
        v.xs.push_back(t0 + i++ / kSecondsPerDay);
        v.ys.push_back(level);
    }
    return v;
}

} // namespace lx742::test
