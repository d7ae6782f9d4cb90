#include "forms/shell/TextSaving.h"

#include "forms/shell/Messages.h"
#include "forms/shell/Uscope.h"
#include "link/Platform.h"

namespace lx742 {

namespace {

// Events and the bar's repaint cost more than a line: they come every
// so many lines, which still shows steady progress and a prompt Cancel.
constexpr int kLinesPerStep = 1024;

// The saving progress window as the writer sees it.
class ScopeProgress : public WriteProgress {
public:
    ScopeProgress(TfrmScope &scope, Platform &platform) : scope_(scope), platform_(platform) {}
    void advance() override { ++lines_; }
    bool cancelRequested() override {
        if (lines_ != 1 && lines_ % kLinesPerStep != 0)
            return false;
        scope_.setProgress(lines_);
        platform_.processEvents();
        return scope_.result() == TfrmScope::ResultCancel;
    }

private:
    TfrmScope &scope_;
    Platform &platform_;
    int lines_ = 0;
};

} // namespace

bool saveTextLines(QWidget *parent, Platform &platform, int lastLine, const QString &fileName,
                   const TextLinesWriter &write) {
    LineRange range;
    {
        TfrmScope ask(parent);
        ask.setUpRange(lastLine);
        if (ask.exec() != TfrmScope::ResultOk)
            return false;
        const RangeChoice choice =
            chooseRange(ask.allLinesChosen(), ask.fromLineText(), ask.toLineText(), lastLine);
        if (choice.outcome == RangeChoice::Outcome::InvalidInteger) {
            showMessage(parent, "invalid integer");
            return false;
        }
        range = choice.range;
    }
    TfrmScope progressWindow(parent);
    progressWindow.setUpSaving(range.to - range.from + 1);
    progressWindow.show();
    ScopeProgress progress(progressWindow, platform);
    const GraphTextWriter::Result written = write(range, &progress);
    progressWindow.close();
    if (written.outcome == GraphTextWriter::Outcome::CannotCreate)
        showMessage(parent, cannotSaveText(fileName, written.error));
    return written.outcome == GraphTextWriter::Outcome::Written;
}

} // namespace lx742
