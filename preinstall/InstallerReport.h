#pragma once

#include <QDialog>

// What an installer said and how it ended, shown when the launcher was
// started without a terminal (from the desktop), where its output would be
// lost: the user must see, say, that the account lacks the dialout group.
class InstallerReport : public QDialog {
    Q_OBJECT
public:
    // output: everything the installer wrote; status: the line that tells
    // how it ended.
    InstallerReport(const QString &output, const QString &status, QWidget *parent = nullptr);
};
