/*
 * Checks the lists of file types offered when opening and saving, first as plain data and then in
 * a real QFileDialog. The FileFilters functions build the lists, qtFilterText turns one into Qt's
 * filter string, and chosenFilter maps a text back to its index. askFileName blocks while its
 * dialog is open, so the tests that call it queue their user actions on timers beforehand, and
 * these run inside the dialog's own event loop.
 */
#include "files/FileFilters.h"
#include "forms/common/FileDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace lx742;

namespace {

// Joins both halves of a filter with a bar, so that one list comparison covers wording, spaces,
// pattern and order.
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
    // The second argument is the decimal sign. With ',' a reading such as 85,3 would split into
    // two CSV fields, so graph drops from three choices to two and readingList from two to one.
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
    // The first expected text names the failing row, so each row needs at least one.
    for (const Case &c : cases)
        EXPECT_EQ(texts(c.filters), c.expected) << c.expected.first().toStdString();
}

TEST(FileChoices, QtDialogMatchesEitherCase) {
    // The stored pattern is upper case only; the filter string lists it in both cases, *.GHF and
    // *.ghf, and joins the choices with ";;".
    EXPECT_EQ(qtFilterText(FileFilters::graph("LX742", ',')),
              "Graph file(*.ghf,only for LX742) (*.GHF *.ghf);;"
              "TXT file(*.txt,data seperated by tab) (*.TXT *.txt)");
}

// The real dialog shows each choice's text as it is written, spaces included,
// and no patterns of its own after it.
TEST(FileChoices, TheDialogShowsTheTextsAsWritten) {
    QTemporaryDir dir;
    for (const QList<FileFilter> &filters :
         {FileFilters::readingList('.'), FileFilters::readingList(','),
          FileFilters::graph("LX742", '.'), FileFilters::captureSave()}) {
        FileDialogRequest request;
        request.folder = dir.path();
        request.filters = filters;
        QStringList shown;
        // Must be queued before askFileName. The captured list outlives the callback because
        // askFileName returns only after the dialog has closed.
        QTimer::singleShot(0, [&shown] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // fileTypeCombo is the object name inside Qt's own widget dialog; a native dialog has
            // no such child.
            const auto *types = dialog->findChild<QComboBox *>("fileTypeCombo");
            for (int i = 0; i < types->count(); ++i)
                shown << types->itemText(i);
            // Cancelling ends the wait, and askFileName then returns an empty name.
            dialog->reject();
        });
        EXPECT_TRUE(askFileName(nullptr, request).isEmpty());
        QStringList written;
        for (const FileFilter &f : filters)
            written << f.description;
        EXPECT_EQ(shown, written);
    }
}

TEST(FileChoices, TheChoiceIsFoundByTheTextShownOrByTheDialogsFilterText) {
    const QList<FileFilter> filters = FileFilters::readingList('.');
    EXPECT_EQ(chosenFilter("TXT file(*.txt,data seperated by tab)", filters), 0);
    // The trailing space belongs to the description.
    EXPECT_EQ(chosenFilter("EXCEL file format(*.csv,seperated by comma) ", filters), 1);
    // As a dialog that closes up the spaces names it.
    EXPECT_EQ(chosenFilter("EXCEL file format(*.csv,seperated by comma) (*.CSV *.csv)", filters),
              1);
    // A text from another list gives -1, not the first choice.
    EXPECT_EQ(chosenFilter("Graph file(*.ghf,only for LX742)", filters), -1);
}

// The real dialog: the user picks the text type and types a name without
// extension, in a folder that holds a graph file of that name.
TEST(FileChoices, ANameTypedWithoutExtensionTakesTheTypeChosenInTheDialog) {
    QTemporaryDir dir;
    // With the default suffix GHF, the typed rt1 would mean this existing file and raise an
    // overwrite question; with the chosen type it becomes rt1.TXT, which does not exist.
    QFile graph(dir.filePath("rt1.GHF"));
    ASSERT_TRUE(graph.open(QIODevice::WriteOnly));
    graph.close();
    FileDialogRequest request;
    request.kind = FileDialogRequest::Save;
    request.folder = dir.path();
    request.filters = FileFilters::graph("LX742", '.');
    request.defaultSuffix = "GHF";

    QStringList questions;
    // An overwrite question would name the file it means; it is answered No.
    QTimer watcher;
    // A zero timer keeps firing in nested event loops too, so it also reaches a message box opened
    // on top of the file dialog.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            questions << box->text();
            box->done(QMessageBox::No);
            // The dialog would then wait for another name: it is closed.
            if (auto *dialog = box->parentWidget() ? box->parentWidget()->window() : nullptr)
                QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        }
    });
    watcher.start(0);
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // One step down goes from the graph type to the text type. A key press also emits
        // activated, as a user's pick does, which setCurrentIndex would not.
        QTest::keyClick(dialog->findChild<QComboBox *>("fileTypeCombo"), Qt::Key_Down);
        dialog->findChild<QLineEdit *>("fileNameEdit")->setText("rt1");
        // Queued because accept may open a question with an event loop of its own; this callback
        // returns first.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    const QString name = askFileName(nullptr, request);
    watcher.stop();
    EXPECT_TRUE(questions.isEmpty()) << questions.join("; ").toStdString();
    EXPECT_EQ(name, dir.filePath("rt1.TXT"));
}

} // namespace
