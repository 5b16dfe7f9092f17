#pragma once

#include <QColor>
#include <QString>
#include <Qt>

// A pen of the plot: colour, width in pixels and line style.
struct TQVPen {
    QColor Color = Qt::black;
    int Width = 1;
    Qt::PenStyle Style = Qt::SolidLine;
    friend bool operator==(const TQVPen&, const TQVPen&) = default;
};

// What an axis writes beside its ticks: nothing, its values, or the text labels of a series'
// points at their x positions (the bottom axis labels bar positions with the bars' date-times).
enum class TQVLabelStyle { None, Values, PointText };

// How the candle series draws a bar.
enum class TQVCandleStyle {
    CandleStick,   // open-close body plus a high-low wick
    HighLowTicks,  // high-low bar with an open tick on the left and a close tick on the right
    HighLow,       // high-low bar alone
    OpenClose,     // open-close body alone
    Line,          // a line through the closes
};

// The crosshair's shape: full-length lines, or a small circle (the scope) with short lines.
enum class TQVCursorStyle { Horizontal, Vertical, Both, Scope, ScopeOnly };

// The border of an annotation.
enum class TQVFrameStyle { None, Line, LoweredBevel };

// A label an axis draws at a value in place of its automatic labels (the last-price label, the
// oscillator band labels). A transparent background draws the text alone.
struct TQVAxisLabel {
    double Value = 0;
    QString Text;
    QColor Background = Qt::transparent;
    QColor TextColor = Qt::black;
    bool Bold = false;
    int PointSize = 0;  // 0: the size of the axis font
};

// The layer a tool draws on. Main tools are drawn with the series; the two upper layers are
// buffered and redrawn alone when only their tools change.
enum class TQVToolLayer { Main, Annotations, Overlay };
