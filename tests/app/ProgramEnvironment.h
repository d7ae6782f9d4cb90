#pragma once

#include <QProcessEnvironment>
#include <QString>

// The environment the real program runs in during a test: a home of its own,
// so that settings and documents stay out of the user's, and no screen, or
// the offscreen one.
inline QProcessEnvironment programEnvironment(const QString &home, bool offscreen) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_CONFIG_HOME",
                             "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        environment.remove(name);
    environment.insert("HOME", home);
    // In a sanitizer build the program must still die by a signal it is
    // sent, not turn it into a report and an ordinary exit.
    environment.insert("ASAN_OPTIONS", "handle_segv=0:handle_sigbus=0");
    if (offscreen)
        environment.insert("QT_QPA_PLATFORM", "offscreen");
    return environment;
}
