/*
 * Shows information boxes and questions, or passes their text to a replacement function when one
 * is installed. Each replacement sits in a function-local static behind a small accessor, so the
 * setter and the caller share one object. While that object is empty, the real modal box appears
 * and waits for the user.
 */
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

QString notANumberText(const QString &text) {
    return QString("'%1' is not a valid floating point value").arg(text);
}

namespace {
std::function<Answer(const QString &)> &answerer() {
    static std::function<Answer(const QString &)> a;
    return a;
}
} // namespace

// An installed answerer gets the text but not choices, so its answer is returned as it is, even
// Cancel to a question that offers just Yes and No.
Answer askQuestion(QWidget *parent, const QString &text, Choices choices) {
    if (answerer())
        return answerer()(text);
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (choices == Choices::YesNoCancel)
        buttons |= QMessageBox::Cancel;
    switch (QMessageBox::question(parent, QApplication::applicationDisplayName(), text, buttons)) {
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
