#pragma once

// A child window that may refuse to close, as one with unsaved changes does.
// The main window asks every child before it lets any of them go.
class CloseQuery {
public:
    virtual ~CloseQuery() = default;
    // True when the window may close now; may ask the user first.
    virtual bool FormCloseQuery() = 0;
};
