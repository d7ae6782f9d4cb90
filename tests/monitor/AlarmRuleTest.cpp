/*
 * Checks which alarm texts AlarmRule::parse() accepts, the values it takes from them and the
 * message it gives for the others.
 */
#include "monitor/AlarmRule.h"

#include <gtest/gtest.h>

using namespace lx742;

namespace {

TEST(AlarmRuleTest, ReadsTheWeightingTheWindowAndTheThreshold) {
    struct Case {
        const char *text;
        bool weightingC;
        qint64 windowMs;
        double thresholdDb;
    };
    for (const Case &c : {Case{"LAeq,5min>65", false, 300000, 65},
                          Case{"LCeq,30s>85.5", true, 30000, 85.5},
                          Case{"LAeq,1h>55", false, 3600000, 55},
                          Case{"LAeq,1s>0", false, 1000, 0},
                          Case{"LAeq,24h>40", false, 86400000, 40}}) {
        QString why;
        const auto rule = AlarmRule::parse(c.text, &why);
        // Stops the test on a refusal, since the lines below dereference the rule.
        ASSERT_TRUE(rule) << c.text << ": " << why.toStdString();
        EXPECT_EQ(rule->text, c.text);
        EXPECT_EQ(rule->weightingC, c.weightingC) << c.text;
        EXPECT_EQ(rule->windowMs, c.windowMs) << c.text;
        EXPECT_DOUBLE_EQ(rule->thresholdDb, c.thresholdDb) << c.text;
    }
}

TEST(AlarmRuleTest, RefusesWhatItCannotReadNamingIt) {
    // Many of these differ from a valid text in one detail, such as case, a space or a unit.
    // Others lie just past a limit: 0s and 25h are refused where 1s and 24h are read.
    for (const char *text :
         {"", "LAeq,5min", "LAeq5min>65", "LZeq,5min>65", "Leq,5min>65", "laeq,5min>65",
          "LAeq,5 min>65", "LAeq,5min>65dB", "LAeq,5min<65", "LAeq,5min>=65", "LAeq,5m>65",
          "LAeq,-5min>65", "LAeq,5min>6,5", "LAeq,0s>65", "LAeq,25h>65", "LAeq,5min>201",
          " LAeq,5min>65", "LAeq,5min>65\n"}) {
        QString why;
        EXPECT_FALSE(AlarmRule::parse(text, &why)) << text;
        // The message repeats the text unchanged, even when it is empty.
        EXPECT_TRUE(why.startsWith(QString("bad alarm %1: ").arg(text))) << why.toStdString();
    }
}

} // namespace
