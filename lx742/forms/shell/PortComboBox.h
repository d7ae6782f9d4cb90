#pragma once

#include <QComboBox>

// The tool bar's port box. It tells when the user opens its list, so that
// the list can be brought up to date with the ports plugged in since.
class PortComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void showPopup() override {
        emit aboutToShowPopup();
        QComboBox::showPopup();
    }

signals:
    void aboutToShowPopup();
};
