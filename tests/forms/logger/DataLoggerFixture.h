/*
 * Puts recording answerers in place of the blocking prompts for as long as a test's fixture lives.
 * A test queues its replies, runs a command through commands() or the window, and then compares
 * the recorded prompts with what it expects. Replies are taken from the front, and an empty queue
 * counts as cancelling. The remaining helpers read grids, dates and the state of the link for
 * those comparisons.
 */
#pragma once

// The main window with the simulated meter's logger memory filled for the
// data logger's commands; questions, file dialogs and the open/save choice
// are answered from queues and recorded.

#include "forms/common/FileDialogs.h"
#include "forms/common/Uopensave.h"
#include "forms/graph/GraphWindowFixture.h"
#include "forms/graph/Ugraph.h"
#include "forms/logger/DataLoggerCommands.h"
#include "forms/logger/Udatacapture.h"
#include "forms/shell/MainWindowFixture.h"
#include "logger/DataLogger.h"
#include "session/MeterSession.h"
#include "session/MeterSessionParts.h"
#include "support/LoggerMemories.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>

class DataLoggerTest : public MainWindowTest {
protected:
    DataLoggerTest() {
        setQuestionAnswerer([this](const QString &text) {
            questions << text;
            // Runs after the text is recorded and before a reply is taken, so the hook can still
            // queue the reply to this very question.
            if (onQuestion)
                onQuestion(text);
            return answers.isEmpty() ? Answer::Cancel : answers.takeFirst();
        });
        setFileDialogAnswerer([this](const FileDialogRequest &request) {
            fileRequests << request;
            return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
        });
        TfrmOpenSave::setChooser([this](TfrmOpenSave &dialog) {
            QStringList seen{dialog.windowTitle()};
            for (const char *name :
                 {"btnOpenSets", "btnOpenSingleSet", "btnOpenCapture", "Button1"}) {
                // isVisibleTo() does not depend on the dialog itself being on screen. Each record
                // has five entries: the title, then the four buttons in this order, hidden ones
                // included.
                const QPushButton *b = ui<QPushButton>(dialog, name);
                seen << (b->isVisibleTo(&dialog) ? b->text() : QString("(hidden)"));
            }
            choiceDialogs << seen;
            return choices.isEmpty() ? int(TfrmOpenSave::ResultCancel) : choices.takeFirst();
        });
    }
    ~DataLoggerTest() override {
        // The answerers capture this and are held outside the fixture, so they are taken out
        // before the queues they use are destroyed.
        setQuestionAnswerer(nullptr);
        setFileDialogAnswerer(nullptr);
        TfrmOpenSave::setChooser(nullptr);
    }

    static DataSetSpec dataSet(const QDateTime &start, int n, int intervalSeconds = 2,
                               std::uint8_t flags = 0x08) {
        return test::risingDataSet(start, n, intervalSeconds, flags);
    }
    static QDateTime at(int hour, int minute, int second = 0) {
        return test::onTestDay(hour, minute, second);
    }

    DataLoggerCommands &commands() { return window->dataLoggerCommands(); }
    TfrmGraph *loggerGraph() { return commands().DataLoggerGraph(); }
    DataLogger &logger() { return window->program().dataLogger; }
    void activate(QWidget *w) {
        // The widget must sit directly in its sub-window; otherwise the cast gives null, which
        // deactivates the current sub-window.
        mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(w->parentWidget()));
    }
    QString cell(QTableWidget *grid, int row, int column) {
        // A cell that was never filled has no item and reads like an empty one.
        const QTableWidgetItem *item = grid->item(row, column);
        return item ? item->text() : QString();
    }
    QString shortDate(const QDate &d) {
        const Conventions &c = window->program().conventions();
        return c.locale.toString(d, c.shortDateFormat);
    }
    QString longTime(const QTime &t) {
        const Conventions &c = window->program().conventions();
        return c.locale.toString(t, c.longTimeFormat);
    }
    bool linkRestored() {
        return !window->session().link().PortOwned &&
               parts(window->session()).mainTimer().isActive() &&
               bool(parts(window->session()).port().rxHandler());
    }

    QStringList questions;
    QList<Answer> answers;
    std::function<void(const QString &)> onQuestion;
    QList<FileDialogRequest> fileRequests;
    QStringList fileNames;
    QList<QStringList> choiceDialogs;
    QList<int> choices;
};
