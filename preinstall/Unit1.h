#pragma once

#include <QPixmap>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

// The launcher's window, "Setup": the user ticks what to install and presses
// Install; the driver's installer and then the program's installer, the two
// files beside the launcher, run one after the other.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    static constexpr const char *kDriverInstaller = "CP210x_VCP_Win2K_XP_S2K3.exe";
    static constexpr const char *kProgramInstaller = "Setup.exe";

    // folder: where the installers lie (the launcher's own folder).
    explicit TForm1(const QString &folder, QWidget *parent = nullptr);

    // Ends the program; tests put a recorder in its place.
    std::function<void()> terminate;
    // The message box; tests replace it with a recorder.
    static void setMessageRecorder(std::function<void(const QString &)> recorder);
    // Whether what the installers write reaches a terminal (the launcher's
    // standard output is one); without one their output and exit status are
    // shown in a window once each ends. Tests set it.
    std::function<bool()> hasTerminal;
    // The window of an installer's output and status; tests replace it with a recorder.
    static void setReportRecorder(
        std::function<void(const QString &output, const QString &status)> recorder);

    // The marks, as loaded when the window was made.
    const QPixmap &tickedMark() const { return KK3; }
    const QPixmap &emptyMark() const { return KK2; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void Image2Click();
    void Image3Click();
    void Button1Click();
    void Button2Click();
    // Starts the file and waits for it to end; false when it could not start.
    bool runAndWait(const QString &path);
    void showMessage(const QString &text);
    void showReport(const QString &output, const QString &status);

    QString folder_;
    QPixmap KK3, KK2;
    QLabel *Image1, *Image2, *Image3;
    QPushButton *Button1, *Button2;
    QCheckBox *CheckBox1, *CheckBox2;
};
