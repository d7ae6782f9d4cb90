#pragma once

class QString;
class QWidget;
class TfrmMain;

namespace lx742 {
struct FileDialogRequest;
}

// The File menu's Open and Save: which kinds of file fit the window or the
// user's choice, the file dialog, and the hand-over to the readers and
// writers.
class OpenSaveCommands {
public:
    explicit OpenSaveCommands(TfrmMain &main) : main_(main) {}

    // Saves window (a graph, the data logger graph, a capture window); any
    // other window, or none, is left alone.
    void Save1Click(QWidget *window);
    void Open1Click();

private:
    void openCollection();
    void OpenSingleDataFile();
    void OpenCaptureFile();
    void openGraphFile(const QString &name);
    lx742::FileDialogRequest request(bool open) const;

    TfrmMain &main_;
};
