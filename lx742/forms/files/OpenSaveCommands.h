#pragma once

class DataLoggerCommands;
class ListCommands;
class QDateTime;
class QString;
class QWidget;
class Workspace;

namespace lx742 {
struct FileDialogRequest;
class Platform;
class ProgramState;
} // namespace lx742

// The File menu's Open and Save: which kinds of file fit the window or the
// user's choice, the file dialog, and the hand-over to the readers and
// writers.
class OpenSaveCommands {
public:
    // Collections open into the data logger graph of dataLogger, text files
    // into reading lists of lists.
    OpenSaveCommands(lx742::ProgramState &program, lx742::Platform &platform, Workspace &workspace,
                     DataLoggerCommands &dataLogger, ListCommands &lists)
        : program_(program), platform_(platform), workspace_(workspace), dataLogger_(dataLogger),
          lists_(lists) {}

    // Saves window (a graph, the data logger graph, a reading list, a capture window); any
    // other window, or none, is left alone. True when a graph's points were
    // saved whole; a saved collection also clears the data logger's unsaved mark.
    bool Save1Click(QWidget *window);
    void Open1Click();
    // Opens a file of the recent files list the way Open would for its
    // extension (.rec, .ghf, .txt, .csv, .cap); a file that is gone is said
    // so and taken off the list.
    void openRecentFile(const QString &name);
    // Opens a file named outside the program (command line, desktop) the
    // same way; a file that is not there is said so.
    void openFile(const QString &name);

private:
    void openCollection();
    void OpenSingleDataFile();
    void OpenCaptureFile();
    // The opening itself, once the name is known; true when it opened.
    bool openCollectionFile(const QString &name, const QDateTime &now);
    bool openSingleDataFile(const QString &name);
    bool openGraphFile(const QString &name);
    bool openCaptureFile(const QString &name);
    // By the extension, as Open's three choices would; true when it opened.
    bool openByKind(const QString &name);
    // A file opened or saved goes first in the recent files list.
    void remember(const QString &name);
    lx742::FileDialogRequest request(bool open) const;
    QWidget *dialogParent();

    lx742::ProgramState &program_;
    lx742::Platform &platform_;
    Workspace &workspace_;
    DataLoggerCommands &dataLogger_;
    ListCommands &lists_;
};
