#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace lx742 {

// The program's message boxes with fixed texts. Tests replace the box with a
// recorder so that nothing waits for a click.
void showMessage(QWidget *parent, const QString &text);
void setMessageRecorder(std::function<void(const QString &text)> recorder);

} // namespace lx742
