/*
 * Builds one fixed-size window with hand-placed labels that serves both as a modal box and as a
 * splash. The constructor lays out everything, showAsSplash takes the button away, and showStatus
 * fills the line that is otherwise empty.
 */
#include "forms/shell/Uabout.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

TfrmAbout::TfrmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint) {
    setObjectName("frmAbout");
    setWindowTitle("About Acoutrak For Sound Level Meter");
    // The window deletes itself once closed, so it must be created with new and not on the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(360, 190);

    auto *icon = new QLabel(this);
    icon->setObjectName("Image1");
    icon->setPixmap(QIcon(":/app-icon.svg").pixmap(64, 64));
    icon->setGeometry(20, 20, 64, 64);

    Label3 = new QLabel("Sound Level Meter Software", this);
    Label3->setObjectName("Label3");
    QFont title("Arial");
    title.setPointSize(13);
    title.setBold(true);
    title.setItalic(true);
    Label3->setFont(title);
    Label3->setStyleSheet("color: blue;");
    Label3->setGeometry(100, 24, 250, 28);

    Label1 = new QLabel("Version:", this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(100, 64, 60, 20);
    Label2 = new QLabel(LX742_VERSION, this);
    Label2->setObjectName("Label2");
    Label2->setGeometry(165, 64, 150, 20);

    Label4 = new QLabel(this);
    Label4->setObjectName("Label4");
    Label4->setGeometry(20, 110, 320, 20);

    BitBtn1 = new QPushButton("OK", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(140, 145, 80, 28);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    // Centres the window in the part of the screen that task bars leave free: with 1920 x 1040
    // available, (959, 519) less (179, 94) puts the corner at (780, 425).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmAbout::showAsSplash() {
    BitBtn1->hide();
    show();
}

void TfrmAbout::showStatus(const QString &text) {
    Label4->setText(text);
    Label4->repaint();
}
