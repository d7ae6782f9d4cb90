/*
 * Runs the launcher window: two marks stand for two hidden check boxes, and Install starts the
 * installers whose boxes are checked. A click on a mark arrives through the event filter, flips
 * the box and redraws the mark from it. Install then blocks on one installer at a time and ends
 * the program after the last. The message and report windows go through process-wide recorders
 * when these are set, so a test need not close a modal dialog.
 */
#include "Unit1.h"

#include "InstallerReport.h"
#include "LauncherArt.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QShowEvent>

#include <unistd.h>

namespace {
constexpr int kClientWidth = 537;
constexpr int kClientHeight = 278;
const QSize kMarkSize(23, 23);

// The function-local static is built on first use, so it is ready however early a recorder is set.
// An empty recorder means the real window is shown.
std::function<void(const QString &)> &messageRecorder() {
    static std::function<void(const QString &)> recorder;
    return recorder;
}

using ReportRecorder = std::function<void(const QString &, const QString &)>;
ReportRecorder &reportRecorder() {
    static ReportRecorder recorder;
    return recorder;
}

// How an installer ended, in one line under its output.
QString endText(const QString &path, const QProcess &installer) {
    const QString name = QFileInfo(path).fileName();
    // The exit code has no meaning after a crash, so the exit status is checked first.
    if (installer.exitStatus() == QProcess::CrashExit)
        return QString("%1 was stopped before it ended.").arg(name);
    return QString("%1 ended with exit status %2.").arg(name).arg(installer.exitCode());
}

QPushButton *button(QWidget *parent, const char *name, const QString &text, const QRect &place) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    QFont font = b->font();
    font.setPixelSize(20);
    b->setFont(font);
    b->setGeometry(place);
    return b;
}

QLabel *image(QWidget *parent, const char *name, const QRect &place) {
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(place);
    l->setAlignment(Qt::AlignCenter);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}
} // namespace

void TForm1::setMessageRecorder(std::function<void(const QString &)> recorder) {
    messageRecorder() = std::move(recorder);
}

void TForm1::setReportRecorder(ReportRecorder recorder) {
    reportRecorder() = std::move(recorder);
}

TForm1::TForm1(const QString &folder, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint), folder_(folder) {
    setObjectName("Form1");
    setWindowTitle("Setup");
    setFixedSize(kClientWidth, kClientHeight);
    // Defaults, set before the window can be used; a caller may replace them after construction.
    terminate = [] { QCoreApplication::quit(); };
    hasTerminal = [] { return isatty(STDOUT_FILENO) == 1; };

    // Created first, so the siblings made later are stacked above it and stay visible.
    Image1 = image(this, "Image1", rect());
    Image1->setScaledContents(true);
    Image1->setPixmap(LauncherArt::background(size()));
    Image2 = image(this, "Image2", QRect(59, 55, 25, 23));
    Image3 = image(this, "Image3", QRect(56, 110, 33, 25));
    // QLabel has no clicked signal, so the window watches the labels' mouse events itself.
    Image2->installEventFilter(this);
    Image3->installEventFilter(this);
    Image2->setCursor(Qt::PointingHandCursor);
    Image3->setCursor(Qt::PointingHandCursor);

    Button1 = button(this, "Button1", "Install", QRect(300, 222, 105, 36));
    Button2 = button(this, "Button2", "Cancel", QRect(415, 222, 105, 36));
    // Below the visible area: only their state is used.
    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setGeometry(20, kClientHeight + 10, 20, 20);
    CheckBox1->setChecked(true);
    CheckBox2 = new QCheckBox("LX745 Program", this);
    CheckBox2->setObjectName("CheckBox2");
    CheckBox2->setGeometry(60, kClientHeight + 10, 160, 20);
    CheckBox2->setChecked(true);

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    // Has to run before the window is shown, since showing it copies the mark pixmaps into the
    // labels.
    FormCreate();
}

void TForm1::FormCreate() {
    KK3 = LauncherArt::mark(true, kMarkSize);
    KK2 = LauncherArt::mark(false, kMarkSize);
}

void TForm1::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window; they leave the marks as they are.
    if (!event->spontaneous())
        FormShow();
}

void TForm1::FormShow() {
    // Both boxes start checked, so both marks start ticked.
    Image2->setPixmap(KK3);
    Image3->setPixmap(KK3);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == Image2)
            Image2Click();
        else if (watched == Image3)
            Image3Click();
    }
    // The click is passed on, not swallowed, so the label still gets its normal handling.
    return QWidget::eventFilter(watched, event);
}

void TForm1::Image2Click() {
    // The box holds the choice and the mark is derived from it, so the two can't drift apart
    // within a click.
    CheckBox1->setChecked(!CheckBox1->isChecked());
    Image2->setPixmap(CheckBox1->isChecked() ? KK3 : KK2);
}

void TForm1::Image3Click() {
    CheckBox2->setChecked(!CheckBox2->isChecked());
    Image3->setPixmap(CheckBox2->isChecked() ? KK3 : KK2);
}

void TForm1::showMessage(const QString &text) {
    if (messageRecorder())
        messageRecorder()(text);
    else
        QMessageBox::information(this, windowTitle(), text);
}

void TForm1::showReport(const QString &output, const QString &status) {
    if (reportRecorder()) {
        reportRecorder()(output, status);
        return;
    }
    InstallerReport report(output, status, this);
    // Blocks until the user closes the report, so the next installer doesn't start before that.
    report.exec();
}

bool TForm1::runAndWait(const QString &path) {
    QProcess installer;
    // What the installer says reaches the terminal the launcher was started
    // from; started from the desktop there is none, and it is kept to be shown.
    const bool terminal = hasTerminal && hasTerminal();
    // Merged channels put standard error into the same buffer as standard output, so one readAll()
    // below returns both in the order they arrived. Forwarded output bypasses the buffer.
    installer.setProcessChannelMode(terminal ? QProcess::ForwardedChannels
                                             : QProcess::MergedChannels);
    installer.setWorkingDirectory(folder_);
    // The path is passed as the program itself with an empty argument list, so spaces in the
    // folder name don't split it.
    installer.start(path, {});
    if (!installer.waitForStarted(-1)) {
        // The window may be minimised after the first installer: the user must see this.
        showNormal();
        showMessage("Could not create process");
        return false;
    }
    showMinimized();
    // No time limit, as an installer may wait for the user. The event loop doesn't run meanwhile,
    // so the window takes no clicks until the installer ends.
    installer.waitForFinished(-1);
    if (!terminal) {
        // Minimised, the window would hide the report that belongs to it.
        showNormal();
        showReport(QString::fromLocal8Bit(installer.readAll()), endText(path, installer));
    }
    // True means that the installer ran, whatever its exit status; a driver installer that ends
    // with an error doesn't keep the program's installer from running.
    return true;
}

// The driver goes first. If an installer can't start, the window stays open for another try or
// Cancel; with neither box checked the program ends at once.
void TForm1::Button1Click() {
    const QDir folder(folder_);
    if (CheckBox1->isChecked() && !runAndWait(folder.filePath(kDriverInstaller)))
        return;
    if (CheckBox2->isChecked() && !runAndWait(folder.filePath(kProgramInstaller)))
        return;
    terminate();
}

void TForm1::Button2Click() {
    terminate();
}
