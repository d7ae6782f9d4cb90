/*
 * Checks how a new chart is prepared from a template file: the look comes from the file, while the
 * number of points and the axis range come from the caller. A missing file falls back to the
 * built-in look without an error, but a damaged one gives an error text and leaves the chart
 * untouched. The fixture places the program's folders in a temporary directory, so no real
 * template is read.
 */
#include "chart/Chart.h"
#include "files/GraphFile.h"
#include "forms/graph/GraphPreparation.h"
#include "session/ProgramState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lx742;

namespace {

// The user's template, in a program state whose folders are the test's own.
class GraphTemplateTest : public ::testing::Test {
protected:
    GraphTemplateTest()
        : program(Conventions::fromLocale(QLocale::c()),
                  {dir.filePath("program"), dir.filePath("appdata")}) {
        path = dir.filePath("appdata/template/graph.ghf");
        QDir().mkpath(QFileInfo(path).absolutePath());
    }
    // The file is closed when this returns, so the bytes are on disk before a test reads them.
    void writeTemplate(const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static GraphShape shape() {
        GraphShape s;
        s.minX = 46000.5;
        s.maxX = 46000.6;
        s.points = 50;
        return s;
    }

    // Must stay declared before program, whose folders are built from it.
    QTemporaryDir dir;
    ProgramState program;
    QString path;
};

TEST_F(GraphTemplateTest, NewGraphTakesTheLookOfTheTemplateAndTheShapeOfTheCaller) {
    Chart styled;
    ChartSettings look = styled.settings();
    look.mainTitle = "Plant room";
    look.graphBackColor = QColor(0, 0, 128);
    styled.setSettings(look);
    styled.setPoints(7);
    ASSERT_EQ(GraphFile::save(path, styled.saveState()), SaveError::None);
    // Makes sure the program looks where the test wrote; otherwise the checks below would test the
    // built-in look.
    ASSERT_EQ(program.templateReadPath(), path);

    Chart chart;
    EXPECT_EQ(PrepareGraph(chart, shape(), program.templateReadPath()), "");
    EXPECT_EQ(chart.settings().mainTitle, "Plant room");
    EXPECT_EQ(chart.settings().graphBackColor, QColor(0, 0, 128));
    // The template was saved with 7 points, yet the caller's 50 win.
    EXPECT_EQ(chart.points(), 50);
    EXPECT_DOUBLE_EQ(chart.settings().manualMinX, 46000.5);
    EXPECT_TRUE(chart.isNull(0, 0));
}

TEST_F(GraphTemplateTest, WithoutATemplateTheBuiltInLookApplies) {
    QFile::remove(path);
    Chart chart;
    EXPECT_EQ(PrepareGraph(chart, shape(), program.templateReadPath()), "");
    EXPECT_EQ(chart.settings().xAxisLabel, "Time");
    EXPECT_EQ(chart.settings().graphBackColor, QColor(0, 0, 0));
    EXPECT_EQ(chart.settings().subsetLineColors.first(), QColor(255, 255, 0));
}

TEST_F(GraphTemplateTest, DamagedTemplateIsNamedAndLeavesTheChartAsItWas) {
    // The lengths are given because the data holds zero bytes. The literals are split after the
    // prefix, since a hex escape would otherwise swallow "abc" as more digits. In the last case
    // the announced 4 bytes are all there, so only the content can be refused.
    const QByteArray cases[] = {
        QByteArray("\x10\x00", 2), // prefix cut short
        QByteArray("\x40\x00\x00\x00"
                   "abc",
                   7), // announces 64 bytes, holds 3
        QByteArray("\x04\x00\x00\x00"
                   "JUNK",
                   8), // a block of another kind
    };
    for (const QByteArray &bytes : cases) {
        writeTemplate(bytes);
        Chart chart;
        chart.setPoints(3);
        const QString error = PrepareGraph(chart, shape(), program.templateReadPath());
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
        // Still 3 and not the 50 of shape(): a failure must come before anything is applied.
        EXPECT_EQ(chart.points(), 3);
    }
}

} // namespace

namespace {

// The installed template is the built-in look: a graph drawn with it looks
// as one drawn with no template at all.
TEST_F(GraphTemplateTest, TheInstalledTemplateGivesTheBuiltInLook) {
    const QString installed = dir.filePath("share/lx742/template/graph.ghf");
    QDir().mkpath(QFileInfo(installed).absolutePath());
    ASSERT_EQ(GraphFile::save(installed, builtInTemplateState()), SaveError::None);

    Chart withTemplate;
    EXPECT_EQ(PrepareGraph(withTemplate, shape(), installed), "");
    Chart without;
    EXPECT_EQ(PrepareGraph(without, shape(), dir.filePath("none.ghf")), "");
    EXPECT_TRUE(withTemplate.settings() == without.settings());
    // Pins one real value, as the comparison above would also hold if both charts were wrong in
    // the same way.
    EXPECT_EQ(withTemplate.settings().graphBackColor, QColor(0, 0, 0));
}

} // namespace
