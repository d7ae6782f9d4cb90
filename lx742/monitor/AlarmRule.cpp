/*
 * Turns the text of one alarm into a rule with a single anchored pattern, then checks the ranges
 * that the pattern cannot express.
 */
#include "AlarmRule.h"

#include <QRegularExpression>

namespace lx742 {

std::optional<AlarmRule> AlarmRule::parse(const QString &text, QString *why) {
    static const QRegularExpression form(QRegularExpression::anchoredPattern(
        R"(L([AC])eq,([0-9]{1,6})(s|min|h)>([0-9]{1,3}(?:\.[0-9]+)?))"));
    const QRegularExpressionMatch m = form.match(text);
    auto refuse = [&](const QString &reason) -> std::optional<AlarmRule> {
        if (why)
            *why = QString("bad alarm %1: %2").arg(text, reason);
        return std::nullopt;
    };
    if (!m.hasMatch())
        return refuse("write it as LAeq,WINDOW>DB or LCeq,WINDOW>DB with WINDOW in s, min or "
                      "h, e.g. LAeq,5min>65");
    AlarmRule rule;
    rule.text = text;
    rule.weightingC = m.captured(1) == "C";
    const qint64 unitMs = m.captured(3) == "s" ? 1000 : m.captured(3) == "min" ? 60000 : 3600000;
    // At most six digits times 3600000 stays far inside qint64, so nothing overflows before the
    // range check; 5min gives 5 * 60000 = 300000.
    rule.windowMs = m.captured(2).toLongLong() * unitMs;
    rule.thresholdDb = m.captured(4).toDouble();
    // A day bounds what the window holds: at two readings a second, a few MB.
    if (rule.windowMs < 1000 || rule.windowMs > 24 * 3600000LL)
        return refuse("the window must be from 1 s to 24 h");
    if (rule.thresholdDb > 200)
        return refuse("the threshold must be at most 200 dB");
    return rule;
}

} // namespace lx742
