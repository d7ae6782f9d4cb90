/*
 * Calls the recent-file functions on plain string lists held by the test, so no settings store is
 * involved. Adding and removing change the list in place, while cleaning returns a new one. Names
 * are compared as cleaned absolute paths.
 */
#include "settings/RecentFiles.h"

#include <QDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace lx742;

namespace {

QStringList names(int from, int to) {
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << QString("/f/%1.rec").arg(i);
    return list;
}

TEST(RecentFiles, NewestFirstEachOnceAtMostEight) {
    QStringList files;
    for (int i = 1; i <= 10; ++i)
        addRecentFile(files, QString("/f/%1.rec").arg(i));
    // Ten were added and eight stay: 10 down to 3, with 1 and 2 pushed off the end.
    QStringList expected = names(3, 10);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(files, expected);

    // Opened again: to the front, not twice; the same file by another spelling too.
    addRecentFile(files, "/f/../f/5.rec");
    EXPECT_EQ(files.size(), kMaxRecentFiles);
    EXPECT_EQ(files.first(), "/f/5.rec");
    EXPECT_EQ(files.count("/f/5.rec"), 1);
    EXPECT_EQ(files.at(1), "/f/10.rec");

    // An empty name is ignored: it neither takes the front place nor pushes a file out.
    addRecentFile(files, "");
    EXPECT_EQ(files.first(), "/f/5.rec");

    removeRecentFile(files, "/f/10.rec");
    EXPECT_FALSE(files.contains("/f/10.rec"));
    EXPECT_EQ(files.size(), kMaxRecentFiles - 1);
}

TEST(RecentFiles, RelativeNamesAreKeptAbsolute) {
    QStringList files;
    addRecentFile(files, "x.txt");
    EXPECT_EQ(files, QStringList{QDir::current().filePath("x.txt")});
}

TEST(RecentFiles, AListFromTheStoreIsCleaned) {
    const QStringList stored = QStringList{"", "/a.rec", "/a.rec"} + names(1, 10);
    const QStringList clean = cleanRecentFiles(stored);
    // Of 13 stored entries the empty one and the second /a.rec go; the first eight of the rest
    // stay in their order.
    EXPECT_EQ(clean, QStringList{"/a.rec"} + names(1, 7));
}

} // namespace
