#include "forms/common/Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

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

QString notANumberText(const QString &text) {
    return QString("'%1' is not a valid floating point value").arg(text);
}

namespace {
std::function<Answer(const QString &)> &answerer() {
    static std::function<Answer(const QString &)> a;
    return a;
}

// The style's button order would put Retry first; the user reads the buttons
// in the order the question names them, so they share one role.
Answer askWithOwnButtons(QWidget *parent, const QString &text, Choices choices) {
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), text,
                    QMessageBox::NoButton, parent);
    QAbstractButton *ok = nullptr;
    if (choices == Choices::OkCancelRetry)
        ok = box.addButton("OK", QMessageBox::ActionRole);
    QAbstractButton *cancel = box.addButton("Cancel", QMessageBox::ActionRole);
    QAbstractButton *retry = box.addButton("Retry", QMessageBox::ActionRole);
    box.setEscapeButton(cancel);
    // OK may destroy data (a repair drops sets on the meter): Return answers Cancel.
    box.setDefaultButton(qobject_cast<QPushButton *>(cancel));
    box.exec();
    if (box.clickedButton() == retry)
        return Answer::Retry;
    if (ok && box.clickedButton() == ok)
        return Answer::Ok;
    return Answer::Cancel;
}
} // namespace

Answer askQuestion(QWidget *parent, const QString &text, Choices choices) {
    if (answerer())
        return answerer()(text);
    if (choices == Choices::CancelRetry || choices == Choices::OkCancelRetry)
        return askWithOwnButtons(parent, text, choices);
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (choices == Choices::YesNoCancel)
        buttons |= QMessageBox::Cancel;
    const QMessageBox::StandardButton defaultButton =
        choices == Choices::YesNoDefaultNo ? QMessageBox::No : QMessageBox::NoButton;
    switch (QMessageBox::question(parent, QApplication::applicationDisplayName(), text, buttons,
                                  defaultButton)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        // Escape or the close box: as Cancel where there is one, else No.
        return choices == Choices::YesNoCancel ? Answer::Cancel : Answer::No;
    }
}

void setQuestionAnswerer(std::function<Answer(const QString &)> a) {
    answerer() = std::move(a);
}

} // namespace lx742
