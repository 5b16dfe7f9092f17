#pragma once

#include <QRect>
#include <QSize>
#include <QVector>

// Geometry of the chart-window arrangements, kept free of widgets so it can be checked alone.
namespace LayoutGeometry {

// The size a chart window gets in the Standard layout after leaving AutoMax.
inline constexpr QSize kStandardChartSize{899, 450};
// Room the AutoMax height leaves besides the ribbon and the status bar.
inline constexpr int kAutoMaxAllowance = 25;

// Where an AutoMax chart window sits before it is maximised: the top left of the main window's
// client area, as wide as it and as tall as it less the ribbon, the status bar and the allowance.
QRect AutoMaxRect(QSize client, int ribbonHeight, int statusBarHeight);

// Tiles count windows over area. Vertical tiling puts columns side by side: rows are the whole
// square root of count, columns count / rows, and the last column takes the windows left over.
// Horizontal tiling swaps rows and columns. The last row and column absorb the pixels that do
// not divide evenly, so the tiles cover the area exactly.
QVector<QRect> TileRects(int count, QRect area, bool vertical);

// Cascades count windows from the top left of area, each step pixels below and right of the
// previous one, starting again at the corner once the staggering would leave the area's upper
// two thirds. Every window is three quarters of the area high and as wide as the staggering
// allows.
QVector<QRect> CascadeRects(int count, QRect area, int step);

// Width of the chart tab strip: the main window's client width less room for the bars beside
// it, never narrower than a usable minimum.
int TabStripWidth(int clientWidth, int reserved);
inline constexpr int kTabStripMinimum = 120;

}  // namespace LayoutGeometry
