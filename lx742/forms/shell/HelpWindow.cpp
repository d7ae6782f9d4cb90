/*
 * Shows a help page in the system's browser, or in a window of the program's own. openInBrowser()
 * prefers an opener that was set, then uses Qt's call where xdg-open is not found, and otherwise a
 * child process. Failure is told only through noBrowser, possibly after the function has returned.
 */
#include "forms/shell/HelpWindow.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

HelpWindow::HelpWindow(const QString &page, QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName("HelpWindow");
    // The window frees itself when closed, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("LX742 Help");
    resize(760, 640);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName("HelpPage");
    browser_->setOpenExternalLinks(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    if (QFileInfo(page).isFile())
        browser_->setSource(QUrl::fromLocalFile(page));
    else
        browser_->setPlainText(
            QString("The help page %1 is not there.").arg(QDir::toNativeSeparators(page)));
}

namespace lx742 {

namespace {
std::function<bool(const QUrl &)> &browserOpener() {
    static std::function<bool(const QUrl &)> opener;
    return opener;
}
} // namespace

void openInBrowser(const QUrl &page, QObject *context, std::function<void()> noBrowser) {
    if (browserOpener()) {
        if (!browserOpener()(page))
            noBrowser();
        return;
    }
    // Qt starts xdg-open and counts that as success, even when xdg-open then
    // finds no browser; its exit status tells. Started through a shell that
    // waits for it, so that the browser it starts outlives this program.
    if (QStandardPaths::findExecutable("xdg-open").isEmpty()) {
        if (!QDesktopServices::openUrl(page))
            noBrowser();
        return;
    }
    auto *opener = new QProcess(context);
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    // With context as receiver, the handler no longer runs once context is destroyed.
    QObject::connect(opener, &QProcess::finished, context,
                     [opener, noBrowser](int status, QProcess::ExitStatus how) {
                         opener->deleteLater();
                         if (how != QProcess::NormalExit || status != 0)
                             noBrowser();
                     });
    QObject::connect(opener, &QProcess::errorOccurred, context,
                     [opener, noBrowser](QProcess::ProcessError error) {
                         // A process that fails to start never emits finished, so this case
                         // reports for itself. Other errors are left to the handler above, which
                         // keeps noBrowser from being called twice.
                         if (error == QProcess::FailedToStart) {
                             opener->deleteLater();
                             noBrowser();
                         }
                     });
    // The address travels as an argument, with "sh" filling $0, so the shell does not interpret
    // its characters. The wait hands on xdg-open's exit status.
    opener->start("sh", {"-c", "xdg-open \"$1\" & wait $!", "sh", page.toString()});
}

void setBrowserOpener(std::function<bool(const QUrl &page)> opener) {
    browserOpener() = std::move(opener);
}

} // namespace lx742
