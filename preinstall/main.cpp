/*
 * Opens the launcher window centred on the primary screen, with the executable's folder as the
 * place of the installers. A standard exception becomes a message box and exit status 1.
 */
#include "Unit1.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    try {
        TForm1 form(QCoreApplication::applicationDirPath());
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect r = form.frameGeometry();
            r.moveCenter(screen->availableGeometry().center());
            form.move(r.topLeft());
        }
        form.show();
        return QApplication::exec();
    } catch (const std::exception &e) {
        QMessageBox::critical(nullptr, "Setup", e.what());
        return 1;
    }
}
