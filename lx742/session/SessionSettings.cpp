/*
 * Carries the kept settings between the store, the program state and the session. The session
 * holds the working copies while the program runs, so they are handed over after reading and
 * collected again before writing.
 */
#include "session/SessionSettings.h"

#include "session/MeterSession.h"
#include "session/ProgramState.h"

namespace lx742 {

void readSettings(QSettings *store, ProgramState &program, MeterSession &session) {
    Settings &settings = program.settings;
    if (store)
        settings = Settings::read(*store);
    LinkState &link = session.link();
    link.lastConnectedPort = settings.lastConnectedPort;
    link.lastConnectedModel = settings.lastConnectedModel;
    session.recording().RealTimeRate = settings.realTimeRate;
}

bool writeSettings(QSettings *store, ProgramState &program, MeterSession &session) {
    Settings &settings = program.settings;
    const LinkState &link = session.link();
    // With no port in use there is no choice to remember.
    if (link.CurrentPortIndex >= 0)
        settings.lastConnectedPort = link.CurrentPortIndex;
    settings.lastConnectedModel = link.MeterModel;
    settings.realTimeRate = session.recording().RealTimeRate;
    // Without a store the result is false, yet the program's settings have been brought up to
    // date.
    return store && settings.write(*store);
}

} // namespace lx742
