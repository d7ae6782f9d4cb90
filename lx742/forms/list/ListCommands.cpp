#include "forms/list/ListCommands.h"

#include "files/ReadingsGraph.h"
#include "files/TextFileReader.h"
#include "forms/common/HeldCloses.h"
#include "forms/common/Messages.h"
#include "forms/common/Uscope.h"
#include "forms/common/Workspace.h"
#include "forms/graph/GraphWindowOpening.h"
#include "forms/graph/Ugraph.h"
#include "forms/list/Ulist.h"
#include "link/Platform.h"
#include "session/ProgramState.h"

#include <QDir>

using namespace lx742;

namespace {

// Repainting and events cost far more than a line: the counter and Cancel
// are looked at on the first line and then every so many.
constexpr int kLinesPerStep = 4096;

// The "Open Progress" window as the reader sees it.
// Closing the program stops the reading as Cancel does.
class CounterProgress : public Progress {
public:
    CounterProgress(TfrmScope &scope, Platform &platform, const HeldCloses &closes)
        : scope_(scope), platform_(platform), closes_(closes) {}
    void advanced(int position) override { lines_ = position; }
    bool cancelRequested() override {
        if (lines_ != 1 && lines_ % kLinesPerStep != 0)
            return false;
        scope_.setStatusText(QString::number(lines_));
        platform_.processEvents();
        return scope_.result() == TfrmScope::ResultCancel || closes_.closeAsked();
    }

private:
    TfrmScope &scope_;
    Platform &platform_;
    const HeldCloses &closes_;
    int lines_ = 0;
};

// The "Graphing Progress" bar, moved every so many rows. It has no Cancel:
// only closing the list, the graph or the program stops the graphing.
class GraphingProgress : public Progress {
public:
    GraphingProgress(TfrmScope &scope, Platform &platform, const HeldCloses &closes)
        : scope_(scope), platform_(platform), closes_(closes) {}
    void advanced(int position) override {
        if (position != 1 && position % kLinesPerStep != 0)
            return;
        scope_.setProgress(position);
        platform_.processEvents();
    }
    bool cancelRequested() override { return closes_.closeAsked(); }

private:
    TfrmScope &scope_;
    Platform &platform_;
    const HeldCloses &closes_;
};

// Why a file with lines gave no readings.
QString nothingReadText(const QString &fileName, TextReadResult::Outcome outcome,
                        const FieldSeparators &separators) {
    const QString start = QString("Nothing was read from %1: its first line ")
                              .arg(QDir::toNativeSeparators(fileName));
    if (outcome == TextReadResult::Outcome::FirstLineEmpty)
        return start + "is empty.";
    QStringList names;
    for (const QChar choice : separators.choices)
        names << (choice == u'\t'  ? "tab"
                  : choice == u';' ? "semicolon"
                  : choice == u',' ? "comma"
                                   : QString(choice));
    return start + QString("holds no %1 between its fields.").arg(names.join(" or "));
}

} // namespace

bool ListCommands::openTextFile(const QString &fileName, const FieldSeparators &separators) {
    QWidget *parent = workspace_.dialogParent();
    TextReadResult read;
    {
        TfrmScope counter(parent);
        counter.setUpReading();
        counter.show();
        counter.setResult(-1);
        const HeldCloses closes{parent};
        CounterProgress progress(counter, platform_, closes);
        read = ReadTextFile(fileName, separators, &progress);
        counter.close();
    }
    if (read.outcome == TextReadResult::Outcome::CannotOpen)
        return false;
    auto *list = new TfrmList;
    list->setWindowTitle(fileName);
    list->setTable(std::move(read.table));
    workspace_.addWindow(*list);
    if (read.outcome == TextReadResult::Outcome::FirstLineEmpty ||
        read.outcome == TextReadResult::Outcome::FirstLineWithoutSeparator)
        showMessage(parent, nothingReadText(fileName, read.outcome, separators));
    return true;
}

void ListCommands::btnOutputToGraphClick(QWidget *active) {
    auto *list = qobject_cast<TfrmList *>(active);
    if (!list)
        return;
    QWidget *parent = workspace_.dialogParent();
    const ReadingTable &table = list->table();
    const DateTimeText dates(program_.conventions(), platform_.now().date());
    ReadingsGraph points = readingsGraphEnds(table, dates);
    if (points.outcome == ReadingsGraph::Outcome::NoData) {
        showMessage(parent, "No data to graph !");
        return;
    }
    TfrmGraph *graph = openGraphWindow(workspace_, {list->windowTitle(), GraphRole::File,
                                                    std::nullopt, std::nullopt, QString()})
                           .graph;
    if (points.outcome == ReadingsGraph::Outcome::EndsUnreadable) {
        showMessage(parent, DateTimeText::errorText(points.unreadableText));
        return;
    }
    const int n = readingRows(table);
    GraphShape shape;
    shape.maxX = points.maxX;
    shape.minX = points.minX;
    shape.points = n;
    const QString failed = graph->prepare(shape, program_.templateReadPath());
    if (!failed.isEmpty()) {
        showMessage(parent, failed);
        return;
    }
    {
        TfrmScope graphing(parent);
        graphing.setUpGraphing(n);
        graphing.show();
        const HeldCloses closes{list, graph, parent};
        GraphingProgress progress(graphing, platform_, closes);
        const bool whole = fillReadingsGraph(points, table, dates, graph->nullLevel(), &progress);
        graphing.close();
        // Stopped by a close: the graph shows none of it rather than a part.
        if (!whole)
            return;
    }
    graph->setPointBlock(points.x.data(), points.y.data(), int(points.x.size()));
    // The place of a graph opened from a file: the whole width, room for the chart.
    placeGraphWindow(workspace_, graph, 40);
    graph->ShowGraphStatistics();
    graph->refreshChart();
}
