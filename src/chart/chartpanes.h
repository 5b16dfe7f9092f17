#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

#include <optional>
#include <span>
#include <utility>

class TQVAnnotation;
class TQVAxis;
class TQVCandleSeries;
class TQVFunctionSeries;
class TQVLineSeries;
class TQVPlot;
class TQVSeries;
class TQVVolumeSeries;

// The price styles of a chart window.
enum TQVPriceStyle : int {
    qvpsCloseLine,
    qvpsCandleStick,
    qvpsCandleHiLo,
    qvpsCandleOpenClose,
    qvpsCandleBar,
    qvpsCandleLine,
};
inline constexpr int kPriceStyleCount = qvpsCandleLine + 1;

// The objects of a chart window's price and volume panes on its plot: the candles, the closing
// line, the volume bars and the Fourier line, the bottom and right axes, and the three custom
// axes made first (their identifiers are 0, 1 and 2).
struct TQVChartSeries {
    TQVPlot* plot = nullptr;
    TQVCandleSeries* candle = nullptr;     // seriesCandle "Price"
    TQVLineSeries* line = nullptr;         // seriesLine "Closing Price"
    TQVVolumeSeries* volume = nullptr;     // seriesVolume "Volume"
    TQVFunctionSeries* fourier = nullptr;  // seriesFourier "Fourier"
    TQVAxis* fourierAxis = nullptr;        // custom axis 0: the Fourier line, the last-price label
    TQVAxis* volumeTop = nullptr;          // custom axis 1: horizontal, at the volume pane's top
    TQVAxis* volumeAxis = nullptr;         // custom axis 2: the volume pane's value axis

    // Makes them on plot with the chart window's settings; plot has no custom axis yet.
    static TQVChartSeries Create(TQVPlot& plot);
};

// An indicator box as the pane layout sees it.
struct TQVPaneBox {
    TQVAxis* vertAxis = nullptr;   // the box's value axis: its pane
    TQVAxis* horizAxis = nullptr;  // the separator at the box's top
    TQVSeries* series = nullptr;   // the indicator's line
    TQVAnnotation* label = nullptr;
    bool visible = false;
};

// What the view shows: the price style and the shown parts, and the position of the last bar
// shown (the date scroll bar's position).
struct TQVViewState {
    int priceStyle = qvpsCloseLine;
    bool candleActive = false;
    bool fourierVisible = false;
    bool volumeVisible = false;
    int lastShown = 0;
};

// What UpdateMargins computes: the right margin f kept free for projected values, the bar and
// pen widths and the horizontal axes' offsets at both ends.
struct TQVMargins {
    int rightMargin = 0;
    std::optional<int> candleWidth;     // set only for a candle style with visible bars
    std::optional<int> candlePenWidth;  // not for the candle line style, which keeps the line's
    std::optional<int> highLowPenWidth;
    std::optional<int> volumePenWidth;  // set only while the volume pane is shown
    int lowOffset = 0;
    int highOffset = 0;
};

// The inputs of UpdateMargins.
struct TQVMarginInput {
    int plotWidth = 0;       // W
    int pricePoints = 0;     // n
    int longestBox = 0;      // points of the longest shown box line (projections included)
    bool viewAtEnd = false;  // the view ends at the last bar
    int visibleCount = -1;   // e
    int priceStyle = qvpsCloseLine;
    bool candleActive = false;
    bool volumeVisible = false;
    int currentCandleWidth = 0;  // used for the offsets when no width is computed
};

// Rounds to the nearest whole number, halves to the even neighbour.
int RoundHalfEven(double value);

// The pane logic of a chart window: the stacking of the price, volume and indicator panes, the
// value ranges that follow the visible bars, the right margin and bar widths, and the places of
// the boxes' labels. It works on the plot objects alone, so it runs without a window.
class TQVChartPanes {
  public:
    static constexpr double NoMinimum = -9999;
    static constexpr double NoMaximum = -1;
    static constexpr double VolumePercent = 7;
    // However many boxes there are, the price pane keeps this much of the chart's height.
    static constexpr double MinPricePercent = 30;

    explicit TQVChartPanes(const TQVChartSeries& series) : s_(series) {}
    const TQVChartSeries& Series() const { return s_; }

    // seriesCandle while candles are drawn, else seriesLine.
    TQVSeries* PriceSeries(const TQVViewState& view) const;
    // The view shows the last bar: the price series has lastShown + 1 points.
    bool ViewAtEnd(const TQVViewState& view) const;

    // The height in percent of every box for a count of boxes (hidden ones included).
    static double BoxHeight(int boxes);
    // That height, or less when the shown boxes would leave the price pane less than
    // MinPricePercent: they share what it leaves them.
    static double ShownBoxHeight(int boxes, int shown, bool volumeVisible);
    // Stacks the shown boxes from the bottom, the volume pane above them when shown, and the
    // price pane above that.
    void LayoutPanes(const QList<TQVPaneBox>& boxes, bool volumeVisible) const;

    // The minimum and maximum of values (a value list of series) over the points whose x lies
    // between the horizontal axis' limits; with viewAtEnd the points beyond the last bar count
    // too. NoMinimum and NoMaximum when the window holds fewer than two points.
    static double WindowMin(std::span<const double> values, const TQVAxis& horizontal,
                            const TQVSeries& series, bool viewAtEnd);
    static double WindowMax(std::span<const double> values, const TQVAxis& horizontal,
                            const TQVSeries& series, bool viewAtEnd);
    // Both, or nothing when the window holds no range.
    static std::optional<std::pair<double, double>> WindowRange(std::span<const double> values,
                                                                const TQVAxis& horizontal,
                                                                const TQVSeries& series,
                                                                bool viewAtEnd);

    // The price axes span the visible prices, the shown Fourier line and every other shown line
    // on the price axis.
    void FitPricePane(const TQVViewState& view) const;
    void FitVolumePane(const TQVViewState& view) const;
    // Each box's value axis spans its visible values with those of the other lines on it; a box
    // without a visible range keeps its range.
    void FitBoxPanes(const QList<TQVPaneBox>& boxes, const TQVViewState& view) const;

    // The number of candles between the bottom axis' limits; -1 when the limits are not bars.
    int VisibleCount() const;

    static TQVMargins ComputeMargins(const TQVMarginInput& input);
    // Computes the margins for the current view and applies them to the series and axes.
    TQVMargins UpdateMargins(const QList<TQVPaneBox>& boxes, const TQVViewState& view) const;

    // The number of bars automatic zoom shows on a plotting area plotWidth pixels wide: as many
    // as fit for the style, or every bar without automatic zoom; at most maxBars and bars.
    static int AutoZoomCount(int plotWidth, int priceStyle, bool autoZoom, int maxBars, int bars);

    // Puts each shown box's label at the top left of its pane, and the tool label (when shown)
    // at the chart's top right.
    void PlaceLabels(const QList<TQVPaneBox>& boxes, TQVAnnotation* toolLabel) const;
    // Where a box label's menu pops up, in the plot's pixels: beside the label, below it while
    // the label lies in the chart's upper 70 %.
    static QPoint LabelMenuPoint(const QRect& label, int chartHeight);

  private:
    // Runs the recomputations the function series have pending, so their values are measured.
    void SettleFunctions() const;

    TQVChartSeries s_;
};
