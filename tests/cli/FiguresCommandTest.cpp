/*
 * Checks the noise figures that the command line program works out from logger collections, text
 * files and saved graphs. Each test writes a small input with levels simple enough to work the
 * results out by hand, runs a command through cli::run and reads the answer back as text or as
 * JSON, one object per line. The JSON tests look at values and at the stated quality of each
 * figure, including the nulls given where a figure cannot be formed. Bad arguments and unusable
 * files are told apart by exit code.
 */
#include "CliCommands.h"
#include "LoggerMemory.h"
#include "VirtualPlatform.h"

#include "chart/ChartStateCodec.h"
#include "files/GraphFile.h"
#include "graph/DateTimeValue.h"
#include "graph/NoiseCriteria.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sstream>

using namespace lx742;

namespace {

// The figures command on files of each kind the program opens.
class FiguresCommand : public ::testing::Test {
protected:
    // Port functions are left unset, as the commands run here read files only.
    FiguresCommand() {
        env.platform = &platform;
        env.out = &out;
        env.err = &err;
    }
    int run(const QStringList &args) { return cli::run(args, env); }
    QString write(const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    // Set 1: 2 h at 85 dB(A), 1 s apart. Set 2: C-weighted, 10 s at 95 dB.
    QString collection() {
        sim::DataSetSpec a;
        a.start = QDateTime(QDate(2024, 3, 15), QTime(8, 0, 0));
        a.flags = 0x08;
        a.intervalSeconds = 1;
        // 7200 readings of 85.0 dB at 1 s make the two hours that the expected doses and levels
        // rest on.
        a.tenths = std::vector<int>(2 * 3600, 850);
        // The copy keeps the start and interval of set 1; only weighting and readings change.
        sim::DataSetSpec c = a;
        c.flags = 0x00;
        c.tenths = std::vector<int>(10, 950);
        return write("two.rec", sim::LoggerMemory::build({a, c}).image());
    }
    // One JSON object a line.
    std::vector<QJsonObject> objects() const {
        std::vector<QJsonObject> list;
        for (const QString &l : QString::fromStdString(out.str()).split('\n', Qt::SkipEmptyParts)) {
            QJsonParseError e;
            const QJsonDocument d = QJsonDocument::fromJson(l.toUtf8(), &e);
            // A line that does not parse fails here and still adds an empty object, so the number
            // of objects matches the number of lines.
            EXPECT_EQ(e.error, QJsonParseError::NoError) << l.toStdString();
            list.push_back(d.object());
        }
        return list;
    }
    std::string text() const { return out.str(); }

    sim::VirtualPlatform platform;
    std::ostringstream out;
    std::ostringstream err;
    cli::Environment env;
    QTemporaryDir dir;
};

TEST_F(FiguresCommand, JsonGivesOneVersionedObjectPerSetWithTheCriteriaAskedFor) {
    // own:85,3,80 gives a criterion level of 85, an exchange rate of 3 and a threshold of 80. The
    // shift of 6 h replaces the measured 2 h in the 8 h level.
    ASSERT_EQ(run({"figures", collection(), "--json", "--criterion", "osha-hc", "--criterion",
                   "own:85,3,80", "--shift", "6"}),
              cli::Done)
        << err.str();
    const std::vector<QJsonObject> sets = objects();
    ASSERT_EQ(sets.size(), 2u);
    const QJsonObject &a = sets[0];
    EXPECT_EQ(a["version"].toInt(), 1);
    EXPECT_EQ(a["set"].toInt(), 1);
    EXPECT_EQ(a["start"].toString(), "2024-03-15T08:00:00");
    EXPECT_EQ(a["weighting"].toString(), "A");
    EXPECT_FALSE(a["peakAvailable"].toBool());
    // 85 + 10 lg(6 / 8).
    EXPECT_DOUBLE_EQ(a["exposure"].toObject()["lex8h"].toDouble(), 83.8);
    const QJsonArray criteria = a["criteria"].toArray();
    ASSERT_EQ(criteria.size(), 2);
    const QJsonObject hc = criteria[0].toObject();
    EXPECT_EQ(hc["criterion"].toString(), "osha-hc");
    // At 85 dB with 90 dB for 8 h and 5 dB per halving, 16 h are allowed, so 2 h are 12.5 %. The
    // average is 90 + 16.61 lg(0.125) = 75.0, and the same level over the 6 h shift gives 6 / 16 =
    // 37.5 %.
    EXPECT_DOUBLE_EQ(hc["dose"].toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(hc["twa"].toDouble(), 75.0);
    EXPECT_DOUBLE_EQ(hc["doseShift"].toDouble(), 37.5);
    EXPECT_EQ(hc["quality"].toObject()["exactness"].toString(), "approximate");
    EXPECT_EQ(criteria[1].toObject()["criterion"].toString(), "own");
    // The own criterion allows 8 h at 85 dB, so 2 h are 25 %. Results keep the order in which the
    // criteria were asked for.
    EXPECT_DOUBLE_EQ(criteria[1].toObject()["dose"].toDouble(), 25.0);
    // 08:00-10:00 only: hours 0-7 and 10-23 are named, not invented.
    const QJsonObject den = a["dayEveningNight"].toObject();
    // The day-evening-night level is null because 8 + 14 = 22 hours have no readings; only hours 8
    // and 9 get rows.
    EXPECT_TRUE(den["lden"].isNull());
    EXPECT_EQ(den["quality"].toObject()["exactness"].toString(), "incomplete");
    EXPECT_EQ(den["quality"].toObject()["missingHours"].toArray().size(), 22);
    EXPECT_EQ(a["hours"].toObject()["rows"].toArray().size(), 2);
    // No threshold was given, so the key is absent and not null.
    EXPECT_FALSE(a.contains("exceedance"));

    // Set 2 is C-weighted. Its dose and 8 h level are null with a stated reason, so a caller
    // cannot take them for zero.
    const QJsonObject dose = sets[1]["criteria"].toArray()[0].toObject();
    EXPECT_TRUE(dose["dose"].isNull());
    EXPECT_EQ(dose["quality"].toObject()["exactness"].toString(), "not applicable");
    EXPECT_TRUE(sets[1]["exposure"].toObject()["lex8h"].isNull());
}

TEST_F(FiguresCommand, TextNamesEveryFigureWithHowExactItIs) {
    // Without a shift the exposure time is the measured 2 h, hence 85 + 10 lg(2 / 8) = 79.0. The
    // OSHA PEL dose is 0 because 85 dB is below its 90 dB threshold. All readings exceed 80 dB,
    // which makes one event of two hours.
    ASSERT_EQ(run({"figures", collection(), "--set", "1", "--threshold", "80"}), cli::Done)
        << err.str();
    const std::string t = text();
    for (const char *expected :
         {"Set 1: 7200 readings from 2024-03-15 08:00:00, every 1 s, weighting A",
          "LAeq,T: 85.0 dB  [approximate: the meter's displayed level sampled every 1 s",
          "LCpeak: not available from this meter", "LEX,8h: 79.0 dB (Te 2:00:00)",
          "OSHA PEL (Lc 90.0 dB, q 5.00 dB, threshold 90.0 dB): dose 0.0 %", "NIOSH", "ACGIH",
          "ISO/EU", "no readings in the hours 0-7, 10-23",
          "Exceedance of 80.0 dB (merge gap 10 s): events 1, 2:00:00 above"})
        EXPECT_NE(t.find(expected), std::string::npos) << expected << "\n" << t;
    // Choosing set 1 must keep the other set out of the text.
    EXPECT_EQ(t.find("Set 2"), std::string::npos);
}

TEST_F(FiguresCommand, ReadsATextFileAsTheReadingListDoesWithTheWeightingUnknown) {
    // The 150.0 line is left out as a reading but still counted: two readings, one left out, and a
    // maximum of 90.0. The file does not state a weighting, so that is null and listed among the
    // reasons.
    const QString file = write("levels.txt", "2024-03-15\t10:00:00\t90.0\r\n"
                                             "2024-03-15\t10:00:01\t150.0\r\n"
                                             "2024-03-15\t10:00:02\t70.0\r\n");
    ASSERT_EQ(run({"figures", file, "--json"}), cli::Done) << err.str();
    const std::vector<QJsonObject> sets = objects();
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0]["intervalSeconds"].toDouble(), 1);
    EXPECT_EQ(sets[0]["readings"].toInt(), 2);
    EXPECT_EQ(sets[0]["leftOut"].toInt(), 1);
    EXPECT_TRUE(sets[0]["weighting"].isNull());
    const QJsonArray reasons =
        sets[0]["exposure"].toObject()["quality"].toObject()["reasons"].toArray();
    EXPECT_TRUE(reasons.contains("weighting-unknown"));
    EXPECT_DOUBLE_EQ(sets[0]["levels"].toObject()["max"].toDouble(), 90.0);
}

TEST_F(FiguresCommand, ReadsTheFirstCurveOfAGraphFileWithoutADisplay) {
    ChartContent content;
    content.points = 4;
    Subset curve;
    const double t = toDateTimeValue(QDate(2024, 3, 15), QTime(23, 0));
    for (int i = 0; i < 4; ++i)
        curve.x.push_back(t + i * 30 / 86400.0);
    // The 9999 stands for a missing value, so three of the four points are readings. The highest,
    // 80, is the third point, two steps of 30 s after 23:00.
    curve.y = {60, 9999, 80, 70};
    content.subsets = {curve};
    const QString file = dir.filePath("g.ghf");
    ASSERT_EQ(GraphFile::save(file, ChartStateCodec::encode(content)), SaveError::None);
    ASSERT_EQ(run({"figures", file, "--json"}), cli::Done) << err.str();
    const std::vector<QJsonObject> sets = objects();
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0]["readings"].toInt(), 3);
    EXPECT_EQ(sets[0]["intervalSeconds"].toDouble(), 30);
    EXPECT_EQ(sets[0]["levels"].toObject()["maxTime"].toString(), "2024-03-15T23:01:00");
}

TEST_F(FiguresCommand, SetsAppendsLexTheChosenCriterionsDoseAndLden) {
    ASSERT_EQ(run({"sets", collection(), "--criterion", "osha-hc"}), cli::Done) << err.str();
    const QStringList lines = QString::fromStdString(text()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    // The header names the added columns, with the criterion asked for in the dose column.
    EXPECT_TRUE(lines[0].endsWith("\tSEL\tLEX 8h\tOSHA HC dose (%)\tLden"))
        << lines[0].toStdString();
    // 85 + 10 lg(2 / 8); 2 h of the 16 h allowed at 85.
    EXPECT_TRUE(lines[1].endsWith("\t79.0\t12.5\t")) << lines[1].toStdString();
    // The file is good here, so the usage code can only come from the unknown criterion name.
    EXPECT_EQ(run({"sets", collection(), "--criterion", "loud"}), cli::BadUsage);
}

TEST_F(FiguresCommand, HelpListsEveryCriterionName) {
    ASSERT_EQ(run({"figures", "--help"}), cli::Done);
    // The names come from the program's own list, so a criterion added there without a help entry
    // fails this test. The own: form takes numbers and is looked for separately.
    for (const NoiseCriterion &c : namedCriteria())
        EXPECT_NE(text().find(c.name.toStdString()), std::string::npos) << c.name.toStdString();
    EXPECT_NE(text().find("own:"), std::string::npos);
}

TEST_F(FiguresCommand, RefusesBadArgumentsAndSetsBeyondTheFile) {
    // a.rec is not created, yet each call ends in the usage code: the arguments are judged before
    // the file is opened.
    for (const QStringList &args :
         {QStringList{"figures"}, QStringList{"figures", "a.rec", "--criterion", "loud"},
          QStringList{"figures", "a.rec", "--criterion", "own:85"},
          QStringList{"figures", "a.rec", "--criterion"},
          QStringList{"figures", "a.rec", "--shift", "0"},
          QStringList{"figures", "a.rec", "--set", "0"},
          QStringList{"figures", "a.rec", "--gap", "-1"},
          QStringList{"figures", "a.rec", "--threshold", "x"}})
        EXPECT_EQ(run(args), cli::BadUsage) << args.join(' ').toStdString();
    EXPECT_EQ(run({"figures", collection(), "--set", "3"}), cli::MeterOrFileError);
    EXPECT_NE(err.str().find("holds 2 data sets"), std::string::npos) << err.str();
    EXPECT_EQ(run({"figures", dir.filePath("missing.txt")}), cli::MeterOrFileError);
    // The stream has gathered the output of all the calls above, so this shows that none of them
    // printed figures before failing.
    EXPECT_TRUE(out.str().empty());
}

} // namespace
