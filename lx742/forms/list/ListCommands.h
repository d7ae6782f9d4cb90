#pragma once

class QString;
class QWidget;
class Workspace;

namespace lx742 {
struct FieldSeparators;
class Platform;
class ProgramState;
} // namespace lx742

// What reading lists do: a text file read into a new list, with the line
// counter and its Cancel; a list drawn as a new graph ("Output Tabular to
// graph").
class ListCommands {
public:
    ListCommands(lx742::ProgramState &program, lx742::Platform &platform, Workspace &workspace)
        : program_(program), platform_(platform), workspace_(workspace) {}

    // A new reading list captioned with the file's name; nothing opens, and
    // nothing is said, when the file cannot be opened (false). A file with
    // lines that gives no readings opens as an empty list, and the user is
    // told why.
    bool openTextFile(const QString &fileName, const lx742::FieldSeparators &separators);
    // Draws the reading list `active` as a new graph; any other window is left alone.
    void btnOutputToGraphClick(QWidget *active);

private:
    lx742::ProgramState &program_;
    lx742::Platform &platform_;
    Workspace &workspace_;
};
