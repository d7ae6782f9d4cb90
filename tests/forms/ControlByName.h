#pragma once

// Tests reach a window's controls as the user finds them on screen: by their
// design name, not through the window's members.

#include <QObject>

#include <memory>
#include <stdexcept>
#include <string>

// A window's control by its design name; throws when the window has none.
template <class T = QWidget> T *ui(const QObject *window, const char *name) {
    T *control = window ? window->findChild<T *>(name) : nullptr;
    if (!control)
        throw std::runtime_error(std::string("no control ") + name);
    return control;
}
template <class T = QWidget> T *ui(const QObject &window, const char *name) {
    return ui<T>(&window, name);
}
template <class T = QWidget, class W> T *ui(const std::unique_ptr<W> &window, const char *name) {
    return ui<T>(window.get(), name);
}
