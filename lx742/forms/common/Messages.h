#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace lx742 {

// The program's message boxes with fixed texts. Tests replace the box with a
// recorder so that nothing waits for a click.
void showMessage(QWidget *parent, const QString &text);
void setMessageRecorder(std::function<void(const QString &text)> recorder);
// The words for a text that should have been a decimal number.
QString notANumberText(const QString &text);

// A confirmation box. Tests replace it with an answerer that records the
// question and gives the user's answer.
// The buttons stand in the order their names give (Cancel before Retry).
// Return presses the first one, except where the first may destroy
// something, so that a slip of the Return key does not: YesNoDefaultNo answers
// No, the retry questions answer Cancel.
enum class Answer { Yes, No, Cancel, Ok, Retry };
enum class Choices { YesNo, YesNoDefaultNo, YesNoCancel, CancelRetry, OkCancelRetry };
Answer askQuestion(QWidget *parent, const QString &text, Choices choices);
void setQuestionAnswerer(std::function<Answer(const QString &text)> answerer);

} // namespace lx742
