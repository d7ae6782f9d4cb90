#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <initializer_list>
#include <vector>

// Work that lets window events in while it writes, reads or graphs a
// window's data (the progress windows do) must not have that window freed
// under it. While this lives, a close asked of the child windows given (their
// frames in the area) or of the main window is held back: the work hears of
// it through closeAsked() and stops as on Cancel; once the work is over, each
// held close is asked again, with the window's own questions.
class HeldCloses : public QObject {
public:
    explicit HeldCloses(std::initializer_list<QWidget *> windows);
    ~HeldCloses() override;
    HeldCloses(const HeldCloses &) = delete;
    HeldCloses &operator=(const HeldCloses &) = delete;

    bool closeAsked() const { return !held_.empty(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QWidget *window);

    std::vector<QPointer<QWidget>> watched_;
    std::vector<QPointer<QWidget>> held_;
};
