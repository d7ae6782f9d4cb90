#include "files/FileFilters.h"
#include "forms/shell/FileDialogs.h"

#include <gtest/gtest.h>

using namespace lx742;

namespace {

QStringList texts(const QList<FileFilter> &filters) {
    QStringList t;
    for (const FileFilter &f : filters)
        t << f.description + "|" + f.pattern;
    return t;
}

TEST(FileChoices, EachDialogOffersItsChoicesAsWrittenAndNoCsvWithADecimalComma) {
    struct Case {
        QList<FileFilter> filters;
        QStringList expected;
    };
    const Case cases[] = {
        {FileFilters::graph("LX742", '.'),
         {"Graph file(*.ghf,only for LX742)|*.GHF", "TXT file(*.txt,data seperated by tab)|*.TXT",
          "EXCEL file format(*.CSV,seperated by comma)|*.CSV"}},
        {FileFilters::graph("LX742", ','),
         {"Graph file(*.ghf,only for LX742)|*.GHF", "TXT file(*.txt,data seperated by tab)|*.TXT"}},
        {FileFilters::graph("LX655021", '.'),
         {"Graph file(*.ghf,only for LX655021)|*.GHF",
          "TXT file(*.txt,data seperated by tab)|*.TXT",
          "EXCEL file format(*.CSV,seperated by comma)|*.CSV"}},
        {FileFilters::readingList('.'),
         {"TXT file(*.txt,data seperated by tab)|*.TXT",
          "EXCEL file format(*.csv,seperated by comma) |*.CSV"}},
        {FileFilters::readingList(','), {" TXT file(*.txt,data seperated by tab)|*.TXT"}},
        {FileFilters::captureSave(), {" CAP file(*.CAP)|*.CAP"}},
        {FileFilters::captureOpen("LX742"), {"Capture file(*.CAP,only for LX742)|*.CAP"}},
        {FileFilters::collectionSave("LX655021"),
         {"Data Set Collection file(*.rec,only for LX655021)|*.REC"}},
        {FileFilters::collectionOpen(), {"Data Sets Collection (*.REC)|*.REC"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(texts(c.filters), c.expected) << c.expected.first().toStdString();
}

TEST(FileChoices, QtDialogMatchesEitherCase) {
    EXPECT_EQ(qtFilterText(FileFilters::graph("LX742", ',')),
              "Graph file(*.ghf,only for LX742) (*.GHF *.ghf);;"
              "TXT file(*.txt,data seperated by tab) (*.TXT *.txt)");
}

} // namespace
