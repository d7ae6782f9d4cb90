/*
 * Takes the monitor's alarm options out of an argument list and turns them into an AlarmSettings,
 * each value checked on the way. The options are all removed through takeRepeated before the first
 * value is parsed, so args keeps just what the caller still has to read. The first argument that
 * cannot be used ends the work with nullopt and leaves its text in why, which must point to a
 * string.
 */
#include "AlarmArguments.h"

#include "CommandSupport.h"
#include "FigureArguments.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace lx742::cli {

namespace {

// At most one value of an option; its text when given.
std::optional<QString> takeOnce(QStringList &args, const QString &name, bool &ok, QString *why) {
    QStringList values;
    ok = takeRepeated(args, name, values, why);
    // ok comes first so that the text takeRepeated gave for a missing value is kept.
    if (ok && values.size() > 1) {
        *why = QString("%1 is given more than once").arg(name);
        ok = false;
    }
    return values.isEmpty() ? std::nullopt : std::optional<QString>(values[0]);
}

// The program as QProcess runs it: a path, or a name looked up on PATH.
bool runnable(const QString &program) {
    if (program.contains('/')) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

} // namespace

std::optional<AlarmSettings> takeAlarmArguments(QStringList &args, QString *why) {
    QStringList rules;
    if (!takeRepeated(args, "--alarm", rules, why))
        return std::nullopt;
    bool ok = true;
    const auto minimum = takeOnce(args, "--alarm-min-duration", ok, why);
    // Taken only while ok holds: takeOnce sets ok afresh, so a further call would hide the earlier
    // error.
    const auto hysteresis = ok ? takeOnce(args, "--alarm-hysteresis", ok, why) : std::nullopt;
    const auto program = ok ? takeOnce(args, "--on-alarm", ok, why) : std::nullopt;
    if (!ok)
        return std::nullopt;

    AlarmSettings settings;
    for (const QString &text : rules) {
        const std::optional<AlarmRule> rule = AlarmRule::parse(text, why);
        if (!rule)
            return std::nullopt;
        settings.rules.push_back(*rule);
    }
    const auto refuse = [why](const QString &text) {
        *why = text;
        return std::nullopt;
    };
    // These options mean nothing without a rule; the refusal names the first one given, in the
    // order tested here.
    if (rules.isEmpty() && (minimum || hysteresis || program))
        return refuse(QString("%1 needs an --alarm")
                          .arg(minimum      ? "--alarm-min-duration"
                               : hysteresis ? "--alarm-hysteresis"
                                            : "--on-alarm"));
    if (minimum) {
        const std::optional<double> seconds = numberArgument(*minimum);
        if (!seconds || *seconds < 0 || *seconds > 86400)
            return refuse(QString("bad --alarm-min-duration %1: seconds from 0 to 86400")
                              .arg(*minimum));
        // Rounds to the nearest millisecond, as the cast only truncates: 0.0126 s gives 12.6 + 0.5
        // = 13.1, so 13 ms.
        settings.minimumMs = qint64(*seconds * 1000.0 + 0.5);
    }
    if (hysteresis) {
        const std::optional<double> db = numberArgument(*hysteresis);
        if (!db || *db < 0 || *db > 50)
            return refuse(QString("bad --alarm-hysteresis %1: dB from 0 to 50").arg(*hysteresis));
        settings.hysteresisDb = *db;
    }
    if (program) {
        if (!runnable(*program))
            return refuse(
                QString("bad --on-alarm %1: no program of that name can be run").arg(*program));
        settings.program = *program;
    }
    return settings;
}

} // namespace lx742::cli
