#pragma once

#include <QString>
#include <QStringList>

namespace lx742 {

// What the link shows in the windows. The main window implements it; the
// default bodies let tests and headless users implement only what they need.
class LinkView {
public:
    virtual ~LinkView() = default;
    // Status bar: panel 0 the port, panel 1 the link state.
    virtual void setStatusText(int panel, const QString &text) { (void)panel, (void)text; }
    // Run/Stop of the real-time recording (tool buttons and menu items).
    virtual void setRunStopEnabled(bool run, bool stop) { (void)run, (void)stop; }
    // The clear button of the real-time graph, when that window exists.
    virtual void setRealTimeClearEnabled(bool enabled) { (void)enabled; }
    // Data Logger menu and its tool button.
    virtual void setDataLoggerEnabled(bool enabled) { (void)enabled; }
    // The control panel's "No Connection" label, when the panel is open.
    virtual void setNoConnectionShown(bool shown) { (void)shown; }
    // The control panel on identification: empty REC caption, clock labels shown.
    virtual void resetPanelForConnection() {}
    // The port box: its entries and its selection.
    virtual void setPortList(const QStringList &ports, int selected) {
        (void)ports, (void)selected;
    }
    // The splash window's status line, while the splash exists.
    virtual void setSplashText(const QString &text) { (void)text; }
    // The hidden diagnostic label: checksum errors / frames framed.
    virtual void setDiagnosticText(const QString &text) { (void)text; }
    virtual void setBusyCursor(bool busy) { (void)busy; }
    // A long exchange owns the port: the keys, the logger commands and the
    // port box are disabled until it ends.
    virtual void setPortOwned(bool owned) { (void)owned; }
};

// The hourglass for the length of a scope, whatever ends it.
class BusyCursor {
public:
    explicit BusyCursor(LinkView &view) : view_(view) { view_.setBusyCursor(true); }
    ~BusyCursor() { view_.setBusyCursor(false); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    LinkView &view_;
};

} // namespace lx742
