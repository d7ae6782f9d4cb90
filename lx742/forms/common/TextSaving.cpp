/*
 * Takes a text save from the question for a range, through the writing, to a verdict.
 * saveTextLines() runs one modal TfrmScope for the range, then shows a second, non-modal one while
 * the writer works. The writer reports through ScopeProgress, whose cancelRequested() also pumps
 * events, so that a click on Cancel or a close held by HeldCloses is noticed there.
 */
#include "forms/common/TextSaving.h"

#include "forms/common/HeldCloses.h"
#include "forms/common/Messages.h"
#include "forms/common/Uscope.h"
#include "link/Platform.h"

#include <QDir>

namespace lx742 {

namespace {

// Events and the bar's repaint cost more than a line: they come every
// so many lines, which still shows steady progress and a prompt Cancel.
constexpr int kLinesPerStep = 1024;

// The saving progress window as the writer sees it.
class ScopeProgress : public Progress {
public:
    ScopeProgress(TfrmScope &scope, Platform &platform, const HeldCloses &closes)
        : scope_(scope), platform_(platform), closes_(closes) {}
    void advanced(int position) override { lines_ = position; }
    bool cancelRequested() override {
        if (lines_ != 1 && lines_ % kLinesPerStep != 0)
            return false;
        scope_.setProgress(lines_);
        platform_.processEvents();
        return scope_.result() == TfrmScope::ResultCancel || closes_.closeAsked();
    }

private:
    TfrmScope &scope_;
    Platform &platform_;
    const HeldCloses &closes_;
    int lines_ = 0;
};

} // namespace

TextSaved saveTextLines(QWidget *parent, Platform &platform, QWidget *source, int lastLine,
                        const QString &fileName, const TextLinesWriter &write) {
    LineRange range;
    {
        TfrmScope ask(parent);
        ask.setUpRange(lastLine);
        if (ask.exec() != TfrmScope::ResultOk)
            return TextSaved::Nothing;
        const RangeChoice choice =
            chooseRange(ask.allLinesChosen(), ask.fromLineText(), ask.toLineText(), lastLine);
        if (choice.outcome == RangeChoice::Outcome::InvalidInteger) {
            showMessage(parent, "invalid integer");
            return TextSaved::Nothing;
        }
        range = choice.range;
    }
    TfrmScope progressWindow(parent);
    progressWindow.setUpSaving(range.to - range.from + 1);
    progressWindow.show();
    // Closing the window being saved, or the program, stops the saving as Cancel does.
    const HeldCloses closes{source, parent};
    ScopeProgress progress(progressWindow, platform, closes);
    const GraphTextWriter::Result written = write(range, &progress);
    // close() runs the window's reject(), which sets ResultCancel, so from here on the writer's
    // outcome counts and not result().
    progressWindow.close();
    switch (written.outcome) {
    case GraphTextWriter::Outcome::CannotCreate:
        showMessage(parent, cannotSaveText(fileName, written.error));
        return TextSaved::Nothing;
    case GraphTextWriter::Outcome::NothingToWrite:
        showMessage(parent, QString("There is no data in the chosen lines: %1 was not written.")
                                .arg(QDir::toNativeSeparators(fileName)));
        return TextSaved::Nothing;
    case GraphTextWriter::Outcome::Cancelled:
        return TextSaved::Part;
    case GraphTextWriter::Outcome::Written:
        break;
    }
    const bool toTheEnd = range.to == lastLine || written.toTheEnd;
    return range.from == 1 && toTheEnd ? TextSaved::Whole : TextSaved::Part;
}

} // namespace lx742
