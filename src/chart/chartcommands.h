#pragma once

class QWidget;
class TQVCommandBar;

// The command bar a chart window's controllers share: "Chart Tools", which the main window shows
// in its own group of the same name while the chart is the active one.
struct TQVChartCommands {
    // The controllers' items, the "Indicators" sub-menu first, then the tool switches and the
    // back-test buttons.
    TQVCommandBar* tbarTools = nullptr;

    // Builds the bar, owned by owner.
    static TQVChartCommands Create(QWidget* owner);
};
