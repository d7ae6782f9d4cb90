#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QObject;
class QTextBrowser;
class QUrl;

// The help page in a window of the program's own, for a system where no
// browser opens it. Its links to other pages go to the system as usual.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(const QString &page, QWidget *parent = nullptr);

private:
    QTextBrowser *browser_;
};

namespace lx742 {

// Opens page with the system's browser, and calls noBrowser (on context) when
// none opened it: at once, or once xdg-open has given up. Tests replace the
// browser with an opener that says whether it took the page.
void openInBrowser(const QUrl &page, QObject *context, std::function<void()> noBrowser);
void setBrowserOpener(std::function<bool(const QUrl &page)> opener);

} // namespace lx742
