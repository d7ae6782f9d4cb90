#pragma once

// The chart inside a graph window, as the tests look at what it draws: found
// by its design name, as the user finds it on screen.

#include "chart/Chart.h"
#include "forms/ControlByName.h"

template <class W> lx742::Chart &chartOf(const W &window) {
    return *ui<lx742::Chart>(window, "Chart1");
}
