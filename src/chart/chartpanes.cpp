/*
 * Lays out and fits the panes of a chart window on one plot: a price pane on the right axis and
 * the Fourier axis, an optional volume pane, and indicator boxes stacked from the bottom. Create
 * builds the series and the three custom axes, and LayoutPanes gives each pane a band of the
 * chart's height in percent. The Fit methods set each value axis to the range of the values whose
 * x lies in the horizontal axis' window, built from WindowIndices, ValuesRange and TakeIn.
 * UpdateMargins gathers the view into a TQVMarginInput, ComputeMargins derives the right margin,
 * widths and offsets, and UpdateMargins applies them to the series and every axis. FitPricePane,
 * FitBoxPanes and UpdateMargins at the view's end first settle pending function recomputations so
 * they measure current values.
 */
#include "chart/chartpanes.h"

#include <QColor>

#include <algorithm>
#include <cmath>

#include "plot/qvannotation.h"
#include "plot/qvaxis.h"
#include "plot/qvcandleseries.h"
#include "plot/qvfunctionseries.h"
#include "plot/qvlineseries.h"
#include "plot/qvplot.h"
#include "plot/qvvolumeseries.h"

namespace {

using Range = std::optional<std::pair<double, double>>;

constexpr int kValueOffset = 3;      // pixels free at both ends of the value axes
constexpr int kLabelInset = 4;       // box labels from their pane's top left
constexpr int kToolLabelInset = 10;  // the tool label from the chart's top right
constexpr int kMenuOffset = 16;      // a box menu from its label
constexpr int kMenuUpperTenths = 7;  // labels in this part of the chart drop their menus down
// The smallest right margin in pixels once there is any; ComputeMargins raises a smaller positive
// margin to it.
constexpr int kMinimumMargin = 60;

// Widens range to cover more: an empty more leaves it alone, and an empty range takes more whole;
// {2, 5} with {4, 9} gives {2, 9}.
void TakeIn(Range& range, const Range& more) {
    if (!more) {
        return;
    }
    if (!range) {
        range = more;
        return;
    }
    range->first = std::min(range->first, more->first);
    range->second = std::max(range->second, more->second);
}

// The first and last index of the window, or nothing when it holds fewer than two points.
std::optional<std::pair<int, int>> WindowIndices(std::size_t valueCount, const TQVAxis& horizontal,
                                                 const TQVSeries& series, bool viewAtEnd) {
    // A negative index for the left limit starts the window at the first point.
    int a = series.LocateX(horizontal.Minimum());
    if (a < 0) {
        a = 0;
    }
    int b = series.LocateX(horizontal.Maximum());
    // At the view's end the window runs to the series' last point, so points right of the axis
    // maximum, such as projected values, count too.
    if (viewAtEnd) {
        b = std::max(b, series.Count() - 1);
    }
    // The value list may be shorter than the series: with 120 points and 100 values, b stays at
    // most 99; an empty list gives -1 and no window.
    b = std::min(b, static_cast<int>(valueCount) - 1);
    if (a >= b) {
        return std::nullopt;
    }
    return std::make_pair(a, b);
}

// Covers first to last inclusive and skips NaN and infinite values, so gaps in an indicator never
// reach the axis; a window of only such values gives nothing.
Range ValuesRange(std::span<const double> values, int first, int last) {
    Range range;
    for (int i = first; i <= last; ++i) {
        const double value = values[static_cast<std::size_t>(i)];
        if (std::isfinite(value)) {
            TakeIn(range, std::make_pair(value, value));
        }
    }
    return range;
}

// Cuts toward zero: 2.7 gives 2 and -2.7 gives -2.
int Trunc(double value) {
    return static_cast<int>(std::trunc(value));
}

// Relies on the enum's order: stick, HiLo, open-close and bar lie in this span, the close line and
// the candle line outside it.
bool IsCandleStyle(int style) {
    return style >= qvpsCandleStick && style <= qvpsCandleBar;
}

}  // namespace

// For example 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
int RoundHalfEven(double value) {
    return static_cast<int>(std::nearbyint(value));  // the default rounding mode: to even
}

TQVChartSeries TQVChartSeries::Create(TQVPlot& plot) {
    TQVChartSeries s;
    s.plot = &plot;
    // The custom axes are added before any series and in this order, so they take the identifiers
    // the struct declares for them.
    s.fourierAxis = plot.AddCustomAxis(Qt::Vertical);
    s.volumeTop = plot.AddCustomAxis(Qt::Horizontal);
    s.volumeAxis = plot.AddCustomAxis(Qt::Vertical);

    TQVAxis* bottom = plot.BottomAxis();
    bottom->SetLabelStyle(TQVLabelStyle::PointText);
    bottom->SetLabelsInside(true);
    bottom->SetGridVisible(false);
    // The price and Fourier axes share format and end offsets; with the equal limits FitPricePane
    // sets, a value lands on the same pixel on both.
    for (TQVAxis* price : {plot.RightAxis(), s.fourierAxis}) {
        price->SetValueFormat(QStringLiteral("0.####"));
        price->SetMinimumOffset(kValueOffset);
        price->SetMaximumOffset(kValueOffset);
    }
    // The Fourier axis spans what the price axis spans; it only carries the last-price label.
    s.fourierAxis->SetLabelStyle(TQVLabelStyle::None);
    s.volumeTop->SetLabelStyle(TQVLabelStyle::None);
    s.volumeAxis->SetLabelStyle(TQVLabelStyle::None);

    s.candle = new TQVCandleSeries(plot);
    s.candle->SetTitle(QStringLiteral("Price"));
    // A starting width; UpdateMargins replaces it once the bars are laid out.
    s.candle->SetCandleWidth(10);
    s.line = new TQVLineSeries(plot);
    s.line->SetTitle(QStringLiteral("Closing Price"));
    s.line->SetColor(Qt::black);
    s.volume = new TQVVolumeSeries(plot);
    s.volume->SetTitle(QStringLiteral("Volume"));
    s.volume->SetColor(Qt::gray);
    // The volume bars run on their own pair of axes, which is why FitVolumePane measures their
    // window against volumeTop.
    s.volume->SetHorizontalAxis(s.volumeTop);
    s.volume->SetVerticalAxis(s.volumeAxis);
    s.fourier = new TQVFunctionSeries(plot);
    s.fourier->SetTitle(QStringLiteral("Fourier"));
    s.fourier->SetColor(Qt::red);
    s.fourier->SetVerticalAxis(s.fourierAxis);
    return s;
}

TQVSeries* TQVChartPanes::PriceSeries(const TQVViewState& view) const {
    // The cast gives both branches of the conditional one pointer type.
    return view.candleActive ? static_cast<TQVSeries*>(s_.candle) : s_.line;
}

bool TQVChartPanes::ViewAtEnd(const TQVViewState& view) const {
    // With 250 points, lastShown 249 means the last bar is in view.
    return PriceSeries(view)->Count() == view.lastShown + 1;
}

// Four or more boxes get 15 % each, counting hidden ones.
double TQVChartPanes::BoxHeight(int boxes) {
    switch (boxes) {
        case 1:
            return 35;
        case 2:
            return 25;
        case 3:
            return 20;
        default:
            return 15;
    }
}

double TQVChartPanes::ShownBoxHeight(int boxes, int shown, bool volumeVisible) {
    // With volume shown the boxes may share 100 - 30 - 7 = 63 %: four shown boxes keep 15 (63 / 4
    // = 15.75), six get 10.5 each; no shown box avoids the division.
    const double room = 100 - MinPricePercent - (volumeVisible ? VolumePercent : 0);
    return shown > 0 ? std::min(BoxHeight(boxes), room / shown) : BoxHeight(boxes);
}

void TQVChartPanes::LayoutPanes(const QList<TQVPaneBox>& boxes, bool volumeVisible) const {
    const auto shown = std::count_if(boxes.cbegin(), boxes.cend(),
                                     [](const TQVPaneBox& box) { return box.visible; });
    const double height =
        ShownBoxHeight(static_cast<int>(boxes.size()), static_cast<int>(shown), volumeVisible);
    // Bands are handed out from 100 upward: with two shown boxes of two and no volume, the last
    // box spans 75 to 100, the first 50 to 75, and the price axes end at 50.
    double bottom = 100;
    // Walking in reverse puts the last box in the list lowest.
    for (auto box = boxes.rbegin(); box != boxes.rend(); ++box) {
        if (!box->visible) {
            continue;
        }
        box->vertAxis->SetEndPercent(bottom);
        box->vertAxis->SetStartPercent(bottom - height);
        // The box's horizontal axis sits at its band's top as the separator.
        box->horizAxis->SetPositionPercent(bottom - height);
        bottom -= height;
    }
    if (volumeVisible) {
        s_.volumeAxis->SetEndPercent(bottom);
        s_.volumeAxis->SetStartPercent(bottom - VolumePercent);
        s_.volumeTop->SetPositionPercent(bottom - VolumePercent);
        bottom -= VolumePercent;
    }
    // Visibility is set on every call, so turning the volume pane off also hides its axes and
    // bars.
    s_.volumeTop->SetVisible(volumeVisible);
    s_.volumeAxis->SetVisible(volumeVisible);
    s_.volume->SetVisible(volumeVisible);
    // Only the ends of the price and Fourier axes move; the price pane takes what lies above the
    // bands.
    s_.fourierAxis->SetEndPercent(bottom);
    s_.plot->RightAxis()->SetEndPercent(bottom);
    s_.plot->Repaint();
}

std::optional<std::pair<double, double>> TQVChartPanes::WindowRange(std::span<const double> values,
                                                                    const TQVAxis& horizontal,
                                                                    const TQVSeries& series,
                                                                    bool viewAtEnd) {
    const auto window = WindowIndices(values.size(), horizontal, series, viewAtEnd);
    if (!window) {
        return std::nullopt;
    }
    return ValuesRange(values, window->first, window->second);
}

double TQVChartPanes::WindowMin(std::span<const double> values, const TQVAxis& horizontal,
                                const TQVSeries& series, bool viewAtEnd) {
    const auto range = WindowRange(values, horizontal, series, viewAtEnd);
    // The sentinels -9999 and -1 stand for an empty window.
    return range ? range->first : NoMinimum;
}

double TQVChartPanes::WindowMax(std::span<const double> values, const TQVAxis& horizontal,
                                const TQVSeries& series, bool viewAtEnd) {
    const auto range = WindowRange(values, horizontal, series, viewAtEnd);
    return range ? range->second : NoMaximum;
}

void TQVChartPanes::SettleFunctions() const {
    for (TQVSeries* series : s_.plot->Series()) {
        // qobject_cast gives null for series that are not function series, so only those are run.
        auto* function = qobject_cast<TQVFunctionSeries*>(series);
        if (function && function->RecomputePending()) {
            function->RecomputeNow();
        }
    }
}

void TQVChartPanes::FitPricePane(const TQVViewState& view) const {
    SettleFunctions();
    const TQVAxis& bottom = *s_.plot->BottomAxis();
    const bool atEnd = ViewAtEnd(view);
    Range range;
    if (view.candleActive) {
        const TQVSeries& candle = *s_.candle;
        // Close, high, low and open all count, so wicks and bodies stay inside the pane.
        for (const auto values :
             {candle.YValues(), candle.HighValues(), candle.LowValues(), candle.OpenValues()}) {
            TakeIn(range, WindowRange(values, bottom, candle, atEnd));
        }
    } else {
        TakeIn(range, WindowRange(s_.line->YValues(), bottom, *s_.line, atEnd));
    }
    // The view's flag decides, not the Fourier series' own visibility.
    if (view.fourierVisible) {
        TakeIn(range, WindowRange(s_.fourier->YValues(), bottom, *s_.fourier, atEnd));
    }
    TQVAxis* priceAxis = s_.plot->RightAxis();
    for (const TQVSeries* series : s_.plot->Series()) {
        // Overlays drawn on the price axis count too; the candle and the line are left out, as the
        // branch above already chose between them.
        if (series != s_.candle && series != s_.line && series->Visible() &&
            series->VerticalAxis() == priceAxis) {
            TakeIn(range, WindowRange(series->YValues(), bottom, *series, atEnd));
        }
    }
    if (!range) {
        // A history of one bar has no window: the pane spans the bar.
        const TQVSeries& price = *PriceSeries(view);
        // Without points the axes keep their limits.
        if (price.Count() == 0) {
            return;
        }
        range = ValuesRange(price.YValues(), 0, price.Count() - 1);
        TakeIn(range, ValuesRange(price.HighValues(), 0, price.Count() - 1));
        TakeIn(range, ValuesRange(price.LowValues(), 0, price.Count() - 1));
        if (!range) {
            return;
        }
    }
    // Both axes get equal limits so the Fourier line and the last-price label line up with the
    // prices.
    priceAxis->SetMinMax(range->first, range->second);
    s_.fourierAxis->SetMinMax(range->first, range->second);
}

void TQVChartPanes::FitVolumePane(const TQVViewState& view) const {
    // Not settled first: the volume series is not a function series.
    const Range range =
        WindowRange(s_.volume->YValues(), *s_.volumeTop, *s_.volume, ViewAtEnd(view));
    if (range) {
        // The bars stand on zero: their heights compare, and the smallest one shows.
        s_.volumeAxis->SetMinMax(std::min(0.0, range->first), range->second);
    }
}

void TQVChartPanes::FitBoxPanes(const QList<TQVPaneBox>& boxes, const TQVViewState& view) const {
    SettleFunctions();
    const bool atEnd = ViewAtEnd(view);
    // Every box in the list is fitted, shown or not.
    for (const TQVPaneBox& box : boxes) {
        Range range = WindowRange(box.series->YValues(), *box.horizAxis, *box.series, atEnd);
        for (const TQVSeries* series : s_.plot->Series()) {
            if (series != box.series && series->Visible() &&
                series->VerticalAxis() == box.vertAxis) {
                TakeIn(range, WindowRange(series->YValues(), *box.horizAxis, *series, atEnd));
            }
        }
        // A flat range, such as a constant indicator, keeps the axis' previous limits.
        if (range && range->first < range->second) {
            box.vertAxis->SetMinMax(range->first, range->second);
        }
    }
}

int TQVChartPanes::VisibleCount() const {
    const TQVAxis& bottom = *s_.plot->BottomAxis();
    const int a = s_.candle->LocateX(bottom.Minimum());
    const int b = s_.candle->LocateX(bottom.Maximum());
    // Bars 100 to 159 give 60; a left limit before the first candle or an empty span gives -1.
    return a >= 0 && a < b ? b - a + 1 : -1;
}

// Works on the input alone, touching no plot object.
TQVMargins TQVChartPanes::ComputeMargins(const TQVMarginInput& in) {
    TQVMargins out;
    const double width = in.plotWidth;
    const int e = in.visibleCount;
    int extra = 0;
    // Extra counts the box points past the last bar, projections drawn right of the prices; it
    // applies only at the view's end.
    if (in.viewAtEnd && in.longestBox > in.pricePoints) {
        extra = in.longestBox - in.pricePoints;
    }
    // A bar of a candle style weighs three times a line point in sharing the width.
    const int k = IsCandleStyle(in.priceStyle) ? 3 : 1;
    int f = 0;
    if (extra > 0) {
        // Without a window of bars the margin takes the most it may.
        const double share = k * e + extra;
        // Width 800, 60 candles and 20 extra give share 200 and f = 20 × 800 / 200 = 80.
        f = share > 0 ? RoundHalfEven(extra * width / share) : RoundHalfEven(width / 10);
    }
    // With width 800, f of 30 becomes 60 and 95 is cut to 80; a raised f is not cut, and 0 stays
    // 0.
    if (f > 0 && f < kMinimumMargin) {
        f = kMinimumMargin;
    } else {
        f = std::min(f, RoundHalfEven(width / 10));
    }
    out.rightMargin = f;
    // D is the width left for the bars.
    const double d = width - f;

    int candleWidth = in.currentCandleWidth;
    if (in.candleActive && e > 0) {
        // With d = 720 and 60 bars: t = (720 - 240) / 60 / 3 = 2.67, cut to 2.
        const int t = Trunc((d - 4.0 * e) / e / 3);
        const int gap = in.priceStyle == qvpsCandleHiLo ? 2 : 3;
        // A stick then gets (720 - 60 × 5) / 60 = 7 pixels and HiLo (720 - 240) / 60 = 8; a
        // crowded view gives 0, not a negative width.
        double c = std::max((d - e * (t + gap)) / e, 0.0);
        candleWidth = Trunc(c);
        out.candleWidth = candleWidth;
        if (in.priceStyle != qvpsCandleHiLo) {
            // The pens follow a fifth of the bar width except for HiLo: 7 gives 1.4, pen 1; HiLo's
            // 8 is clamped to 3.
            c /= 5;
        }
        c = std::clamp(c, 1.0, 3.0);
        // The candle line style keeps its candle pen width.
        if (in.priceStyle != qvpsCandleLine) {
            out.candlePenWidth = Trunc(c);
        }
        out.highLowPenWidth = Trunc(c);
    }
    if (in.volumeVisible && e > 0) {
        const int t = Trunc((d - 4.0 * e) / e / 3);
        // With the numbers above, (720 - 60 × 6) / 60 = 6, the clamp's top.
        const double v = std::clamp((d - e * (t + 4)) / e, 1.0, 6.0);
        out.volumePenWidth = RoundHalfEven(v);
    }
    if (IsCandleStyle(in.priceStyle)) {
        // Without a computed width the current one is used: width 7 gives half 4 (3.5 rounds to
        // even), low 6, and with f = 80 high 86.
        const int half = RoundHalfEven(candleWidth * 0.5);
        out.lowOffset = half + 2;
        out.highOffset = half + f + 2;
    } else {
        out.lowOffset = 0;
        out.highOffset = f;
    }
    return out;
}

TQVMargins TQVChartPanes::UpdateMargins(const QList<TQVPaneBox>& boxes,
                                        const TQVViewState& view) const {
    TQVMarginInput in;
    in.plotWidth = s_.plot->PlotAreaSize().width();
    in.pricePoints = PriceSeries(view)->Count();
    // Without width or points the default margins return and nothing is applied.
    if (in.plotWidth <= 0 || in.pricePoints <= 0) {
        return {};
    }
    in.viewAtEnd = ViewAtEnd(view);
    // The longest box counts only at the view's end, as ComputeMargins uses it only then; settling
    // first gives function-series boxes their current point counts.
    if (in.viewAtEnd) {
        SettleFunctions();
        for (const TQVPaneBox& box : boxes) {
            if (box.visible) {
                in.longestBox = std::max(in.longestBox, box.series->Count());
            }
        }
    }
    in.visibleCount = VisibleCount();
    in.priceStyle = view.priceStyle;
    in.candleActive = view.candleActive;
    in.volumeVisible = view.volumeVisible;
    in.currentCandleWidth = s_.candle->CandleWidth();
    const TQVMargins m = ComputeMargins(in);

    // Only computed values are applied; the others keep the series' current settings.
    if (m.candleWidth) {
        s_.candle->SetCandleWidth(*m.candleWidth);
    }
    if (m.candlePenWidth) {
        s_.candle->SetCandlePenWidth(*m.candlePenWidth);
    }
    if (m.highLowPenWidth) {
        s_.candle->SetHighLowPenWidth(*m.highLowPenWidth);
    }
    if (m.volumePenWidth) {
        TQVPen pen = s_.volume->Pen();
        pen.Width = *m.volumePenWidth;
        s_.volume->SetPen(pen);
    }
    // Every horizontal axis, box separators included, takes the same end offsets so bars line up
    // across panes.
    QList<TQVAxis*> horizontal = {s_.plot->BottomAxis(), s_.volumeTop};
    QList<TQVAxis*> vertical = {s_.plot->RightAxis(), s_.fourierAxis, s_.volumeAxis};
    for (const TQVPaneBox& box : boxes) {
        horizontal.append(box.horizAxis);
        vertical.append(box.vertAxis);
    }
    for (TQVAxis* axis : horizontal) {
        axis->SetMinimumOffset(m.lowOffset);
        axis->SetMaximumOffset(m.highOffset);
    }
    for (TQVAxis* axis : vertical) {
        axis->SetLabelWidth(m.rightMargin > 0 ? 1 : 0);
        axis->SetPositionOffset(m.rightMargin);
    }
    return m;
}

int TQVChartPanes::AutoZoomCount(int plotWidth, int priceStyle, bool autoZoom, int maxBars,
                                 int bars) {
    // Without automatic zoom every bar is asked for, then capped by maxBars.
    int count = bars;
    if (autoZoom) {
        switch (priceStyle) {
            case qvpsCandleHiLo:
                count = Trunc(plotWidth / 4.6);
                break;
            case qvpsCandleStick:
            case qvpsCandleOpenClose:
            case qvpsCandleBar:
                count = Trunc(plotWidth / 9.0);
                break;
            default:
                count = plotWidth;
                break;
        }
    }
    return std::min({count, maxBars, bars});
}

void TQVChartPanes::PlaceLabels(const QList<TQVPaneBox>& boxes, TQVAnnotation* toolLabel) const {
    const int left = s_.plot->BottomAxis()->StartPixel() + kLabelInset;
    for (const TQVPaneBox& box : boxes) {
        if (box.visible && box.label) {
            // The pane's top is the pixel of its axis maximum, rounded to the nearest pixel.
            const double top = box.vertAxis->ValueToPixel(box.vertAxis->Maximum());
            box.label->SetPosition(left, static_cast<int>(std::lround(top)) + kLabelInset);
        }
    }
    if (toolLabel && toolLabel->Active()) {
        // Right-aligned: the label's right edge ends 10 pixels in from the plot's right edge.
        toolLabel->SetPosition(s_.plot->width() - kToolLabelInset - toolLabel->Width(),
                               kToolLabelInset);
    }
}

QPoint TQVChartPanes::LabelMenuPoint(const QRect& label, int chartHeight) {
    // Compared in whole numbers, top × 10 against 7 × height: with height 600 a label at 420 drops
    // its menu 16 pixels down, one at 430 opens it at the label's top.
    const bool upper = label.top() * 10 <= kMenuUpperTenths * chartHeight;
    return QPoint(label.left() + kMenuOffset, upper ? label.top() + kMenuOffset : label.top());
}
