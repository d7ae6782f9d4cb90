#include "forms/graph/GraphSaving.h"

#include "chart/Chart.h"
#include "files/GraphFile.h"
#include "files/GraphTextWriter.h"
#include "forms/graph/ChartPoints.h"
#include "forms/shell/FileDialogs.h"
#include "forms/shell/Messages.h"
#include "forms/shell/Uscope.h"
#include "link/Platform.h"
#include "session/ProgramState.h"

#include <QApplication>
#include <QFileInfo>

namespace lx742 {

namespace {

// The saving progress window as the writer sees it.
class ScopeProgress : public WriteProgress {
public:
    ScopeProgress(TfrmScope &scope, Platform &platform) : scope_(scope), platform_(platform) {}
    void advance() override { scope_.setProgress(scope_.progress() + 1); }
    bool cancelRequested() override {
        // Lets the Cancel button be pressed while the lines are written.
        platform_.processEvents();
        return scope_.result() == TfrmScope::ResultCancel;
    }

private:
    TfrmScope &scope_;
    Platform &platform_;
};

} // namespace

bool SaveGraphAs(QWidget *parent, Chart &chart, const ProgramState &program, Platform &platform) {
    FileDialogRequest request;
    request.kind = FileDialogRequest::Save;
    request.folder = program.userFilesFolder();
    request.filters = FileFilters::graph(ProgramState::ModelWord,
                                         program.conventions().locale.decimalPoint().at(0));
    request.defaultSuffix = "GHF";
    const QString name = askFileName(parent, request);
    if (name.isEmpty())
        return false;
    const QString extension = QFileInfo(name).suffix().toLower();
    if (extension == "ghf") {
        const SaveError error = GraphFile::save(name, chart.saveState());
        if (error != SaveError::None)
            showMessage(parent, cannotSaveText(name, error));
    } else if (extension == "txt") {
        WriteGraphText(parent, chart, name, '\t', program, platform);
    } else if (extension == "csv") {
        WriteGraphText(parent, chart, name, ',', program, platform);
    }
    return true;
}

void WriteGraphText(QWidget *parent, Chart &chart, const QString &fileName, char separator,
                    const ProgramState &program, Platform &platform) {
    const ChartPoints points(chart);
    LineRange range;
    {
        TfrmScope ask(parent);
        ask.setUpRange(points.count());
        if (ask.exec() != TfrmScope::ResultOk)
            return;
        const RangeChoice choice =
            chooseRange(ask.allLinesChosen(), ask.fromLineText(), ask.toLineText(), points.count());
        if (choice.outcome == RangeChoice::Outcome::InvalidInteger) {
            showMessage(parent, "invalid integer");
            return;
        }
        range = choice.range;
    }
    TfrmScope progressWindow(parent);
    progressWindow.setUpSaving(range.to - range.from + 1);
    progressWindow.show();
    ScopeProgress progress(progressWindow, platform);
    const GraphTextWriter::Result written = GraphTextWriter(program.conventions(), separator)
                                                .WriteGraphText(points, fileName, range, &progress);
    progressWindow.close();
    if (written.outcome == GraphTextWriter::Outcome::CannotCreate)
        showMessage(parent, cannotSaveText(fileName, written.error));
}

} // namespace lx742
