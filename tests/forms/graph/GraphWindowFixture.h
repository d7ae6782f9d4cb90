#pragma once

#include "chart/Chart.h"
#include "forms/ControlByName.h"
#include "forms/graph/Ugraph.h"
#include "graph/Annotations.h"
#include "graph/DateTimeValue.h"
#include "graph/LineCursorIndexes.h"
#include "settings/Conventions.h"

#include <QApplication>
#include <QDateTime>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// The program-wide state that graph windows share, and graphs over it.
struct GraphWindows {
    lx742::Conventions conventions;
    lx742::Annotations annotations;
    lx742::LineCursorIndexes cursors;

    std::unique_ptr<TfrmGraph> make(GraphRole role = GraphRole::File) {
        auto graph = std::make_unique<TfrmGraph>(role, conventions, annotations, cursors);
        // Stack and unique_ptr owners free the window, not its close.
        graph->setAttribute(Qt::WA_DeleteOnClose, false);
        return graph;
    }
};

// Ten points one second apart from 2026-12-15 10:00:00; 60.0 twice.
inline const float kLevels[10] = {50, 52, 55, 60, 41, 45, 58, 60, 40.5f, 48.5f};

inline double pointTime(int i) {
    return lx742::toDateTimeValue(QDateTime(QDate(2026, 12, 15), QTime(10, 0, i)));
}

inline void fillTenPoints(lx742::Chart &chart) {
    chart.setPoints(10);
    for (int i = 0; i < 10; ++i)
        chart.setPoint(0, i, pointTime(i), kLevels[i]);
    chart.setManualScaleX(pointTime(0), pointTime(9));
    chart.setManualScaleY(30, 130);
}

inline void showAndLayOut(QWidget &window) {
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    QApplication::processEvents();
}

inline QWidget *plotOf(lx742::Chart &chart) {
    return chart.findChild<QWidget *>("plot");
}

// Runs action on the modal dialog that the next step opens.
inline void onNextDialog(std::function<void(QWidget *)> action) {
    QTimer::singleShot(0, [action] { action(QApplication::activeModalWidget()); });
}
