#pragma once

#include <QString>

#include "data/barmodel.h"

class QMdiSubWindow;
class TfrmChart;
class TQVBarManager;
class TQVChartWindowList;
class TQVRibbon;

// What a chart window needs of the frame that hosts it: the ribbon and bars it merges its
// commands into, the Charts list, its place in the layout, the status text, and new charts.
// The main window implements it.
class TQVChartHost {
  public:
    virtual ~TQVChartHost() = default;

    virtual TQVRibbon& Ribbon() const = 0;
    virtual TQVBarManager& Bars() = 0;
    virtual TQVChartWindowList& ChartList() const = 0;
    // Gives a new chart window the place and size the layout mode wants for it.
    virtual void PlaceNewChart(QMdiSubWindow& chart) const = 0;
    // A chart window tells the frame it is being destroyed.
    virtual void ChartDestroying(TfrmChart* chart) = 0;
    virtual void RequestLayout() = 0;
    virtual void SetStatusText(const QString& text) = 0;
    // The chart whose commands the frame offers, or nullptr.
    virtual TfrmChart* ActiveChart() const = 0;
    virtual TfrmChart* OpenChart(TQVDataSource source, const QString& symbol,
                                 TQVInterval interval) = 0;
};
