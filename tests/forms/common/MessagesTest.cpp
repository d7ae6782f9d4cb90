#include "forms/common/Messages.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace lx742;

namespace {

// The buttons of the box on screen, left to right.
QStringList buttonTexts(QMessageBox &box) {
    QList<QPushButton *> buttons = box.findChildren<QPushButton *>();
    std::sort(buttons.begin(), buttons.end(),
              [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
    QStringList texts;
    for (QPushButton *b : buttons)
        texts << b->text().remove('&');
    return texts;
}

// The real boxes of the retry questions: their buttons in the order the
// question names them, and the answer of the one pressed.
TEST(RetryQuestions, ButtonsStandInTheirOrderAndGiveTheirAnswer) {
    struct Case {
        Choices choices;
        QStringList buttons;
        QString press; // empty: the close box
        Answer answer;
    };
    const Case cases[] = {
        {Choices::CancelRetry, {"Cancel", "Retry"}, "Retry", Answer::Retry},
        {Choices::CancelRetry, {"Cancel", "Retry"}, "", Answer::Cancel},
        {Choices::OkCancelRetry, {"OK", "Cancel", "Retry"}, "OK", Answer::Ok},
        {Choices::OkCancelRetry, {"OK", "Cancel", "Retry"}, "Cancel", Answer::Cancel},
        {Choices::OkCancelRetry, {"OK", "Cancel", "Retry"}, "", Answer::Cancel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.press.toStdString());
        QStringList seen;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            box->show();
            QApplication::processEvents();
            seen = buttonTexts(*box);
            if (c.press.isEmpty()) {
                box->reject();
                return;
            }
            for (QPushButton *b : box->findChildren<QPushButton *>())
                if (b->text().remove('&') == c.press)
                    b->click();
        });
        EXPECT_EQ(askQuestion(nullptr, "question", c.choices), c.answer);
        EXPECT_EQ(seen, c.buttons);
    }
}

// Return on the real box: a destructive question must not be answered Yes by
// a slip of the key.
TEST(Questions, ReturnPressesTheDefaultButton) {
    struct Case {
        Choices choices;
        Answer answer;
    };
    const Case cases[] = {
        {Choices::YesNo, Answer::Yes},
        {Choices::YesNoCancel, Answer::Yes},
        {Choices::YesNoDefaultNo, Answer::No},
        // OK there runs a repair that drops data sets on the meter.
        {Choices::OkCancelRetry, Answer::Cancel},
        {Choices::CancelRetry, Answer::Cancel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.choices));
        QTimer::singleShot(0, [] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            box->show();
            QApplication::processEvents();
            QWidget *focus = box->focusWidget();
            QTest::keyClick(focus ? focus : box, Qt::Key_Return);
        });
        EXPECT_EQ(askQuestion(nullptr, "question", c.choices), c.answer);
    }
}

} // namespace
