/*
 * Checks how chart annotations are placed, numbered, listed, cleared and erased. The Annotations
 * object hands out indexes from its counter, while the annotations themselves go into the store
 * passed with the call, here a map in memory. Tests add through the counter and then read back
 * through the erase list or the store itself.
 */
#include "graph/Annotations.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <map>

using namespace lx742;

namespace {

// A chart's annotations; unset indexes read as an empty text annotation.
struct MapStore : AnnotationStore {
    std::map<int, Annotation> items;
    Annotation annotation(int index) const override {
        const auto it = items.find(index);
        // Looks up with find, so reading an unset index adds no entry to the map.
        return it == items.end() ? Annotation{} : it->second;
    }
    void setAnnotation(int index, const Annotation &a) override { items[index] = a; }
};

QStringList contents(const std::vector<Annotations::EraseRow> &rows) {
    QStringList out;
    for (const auto &r : rows)
        out << QString("%1:%2").arg(r.annotationIndex).arg(r.contents);
    return out;
}

} // namespace

TEST(Annotations, ClickPointFollowsTheModesPointer) {
    Annotations a;
    EXPECT_FALSE(a.clickPoint({100, 50}).has_value());
    a.AnnotationMode = Annotations::kTextMode;
    // The offsets from the mouse depend on the mode: 1 right and 7 down for text, 15 and 15 for a
    // cross.
    EXPECT_EQ(a.clickPoint({100, 50}), QPoint(101, 57));
    a.AnnotationMode = Annotations::kCrossMode;
    EXPECT_EQ(a.clickPoint({100, 50}), QPoint(115, 65));
}

TEST(Annotations, WindowsShareTheCounterAndEachListsItsOwn) {
    Annotations shared;
    MapStore first, second;
    EXPECT_EQ(shared.addCross(first, 39813.5, 70.0), 5);
    EXPECT_EQ(shared.addText(second, 39813.6, 80.0, "door slam"), 6);

    const Annotation cross = first.annotation(5);
    EXPECT_EQ(cross.type, Annotation::kCross);
    EXPECT_EQ(cross.x, 39813.5);
    EXPECT_EQ(cross.y, 70.0);
    EXPECT_EQ(cross.text, "");

    EXPECT_EQ(contents(shared.eraseList(second)), QStringList{"6:door slam"});
    // A cross has no text of its own, so the list shows X for it.
    EXPECT_EQ(contents(shared.eraseList(first)), QStringList{"5:X"});
    EXPECT_EQ(shared.eraseList(second).front().x, 39813.6);
}

TEST(Annotations, EmptyTextTakesAnIndexButIsNeitherShownNorListed) {
    Annotations shared;
    MapStore chart;
    EXPECT_EQ(shared.addText(chart, 1.0, 2.0, ""), 5);
    EXPECT_EQ(shared.addText(chart, 1.0, 2.0, "kept"), 6);
    EXPECT_EQ(chart.annotation(5).type, Annotation::kText);
    EXPECT_EQ(contents(shared.eraseList(chart)), QStringList{"6:kept"});
}

TEST(Annotations, ClearOfTheRealTimeGraphRestartsAtFourBelowTheList) {
    Annotations shared;
    MapStore chart;
    shared.addCross(chart, 39813.5, 70.0);
    shared.addText(chart, 39813.6, 71.0, "a");
    shared.clearRealTime(chart);
    // The next add raises the count to 4, an index the list does not reach; the one after takes 5
    // and is listed again.
    EXPECT_EQ(shared.AnnotationCount, 3);
    for (int i : {5, 6}) {
        EXPECT_EQ(chart.annotation(i).x, 0.0) << i;
        EXPECT_EQ(chart.annotation(i).y, 0.0) << i;
    }
    EXPECT_EQ(chart.annotation(6).text, "a"); // moved out of sight, not erased

    EXPECT_EQ(shared.addText(chart, 39813.7, 72.0, "after clear"), 4);
    EXPECT_TRUE(shared.eraseList(chart).empty());
    EXPECT_EQ(shared.addCross(chart, 39813.8, 73.0), 5);
    // The cross has overwritten the old entry at 5. The leftover "a" at 6 lies beyond the counter
    // and stays off the list.
    EXPECT_EQ(contents(shared.eraseList(chart)), QStringList{"5:X"});
}

TEST(Annotations, DeletingRowsTwoToThreeErasesExactlyThoseTwo) {
    Annotations shared;
    MapStore chart;
    shared.addText(chart, 1.0, 60.0, "one");
    shared.addText(chart, 2.0, 61.0, ""); // not listed: rows skip it
    shared.addCross(chart, 3.0, 62.0);
    shared.addText(chart, 4.0, 63.0, "three");
    shared.addText(chart, 5.0, 64.0, "four");
    const auto list = shared.eraseList(chart);
    ASSERT_EQ(contents(list), (QStringList{"5:one", "7:X", "8:three", "9:four"}));

    // Rows count from 1 in the list and include both ends, so 2 and 3 mean indexes 7 and 8.
    Annotations::eraseRows(chart, list, 2, 3);
    EXPECT_EQ(contents(shared.eraseList(chart)), (QStringList{"5:one", "9:four"}));
    // An erased cross must become a text annotation, because a cross is listed even when its text
    // is empty.
    EXPECT_EQ(chart.annotation(7).type, Annotation::kText);
    EXPECT_EQ(chart.annotation(8).text, "");
}
