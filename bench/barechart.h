#pragma once

#include <QSize>

#include <memory>

class QCustomPlot;
class TfrmChart;

// The same chart built directly on QCustomPlot, as the baseline a chart window's drawing is
// measured against: the price candles and the overlays in one pane, the volume if shown, and
// every indicator box's lines (the MACD histogram as bars) in a pane of its own, with the
// window's bars in view, the value axes fitted to them, antialiasing off and the library's fast
// polylines, as the chart window draws. Built from the points the window's series hold.
std::unique_ptr<QCustomPlot> BuildBareChart(TfrmChart& chart, QSize size);
