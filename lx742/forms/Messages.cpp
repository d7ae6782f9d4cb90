#include "Messages.h"

#include <QApplication>
#include <QMessageBox>

namespace lx742 {

namespace {
std::function<void(const QString &)> &recorder() {
    static std::function<void(const QString &)> r;
    return r;
}
} // namespace

void showMessage(QWidget *parent, const QString &text) {
    if (recorder())
        recorder()(text);
    else
        QMessageBox::information(parent, QApplication::applicationDisplayName(), text);
}

void setMessageRecorder(std::function<void(const QString &)> r) {
    recorder() = std::move(r);
}

} // namespace lx742
