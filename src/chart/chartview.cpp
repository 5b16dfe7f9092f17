// The price styles of a chart window, its horizontal view (the zoom and date scroll bars, the
// bar-count and date boxes, the wheel and dragging), and the price chart's colours and widths.

#include <QAction>
#include <QActionGroup>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "analysis/qvfunctionfourier.h"
#include "chart/backtestcontroller.h"
#include "chart/qvchart.h"
#include "chart/qvcolor.h"
#include "chart/rangeeditor.h"
#include "chart/toolscontroller.h"
#include "data/bardatetext.h"
#include "plot/qvaxis.h"
#include "plot/qvcandleseries.h"
#include "plot/qvfunctionseries.h"
#include "plot/qvlineseries.h"
#include "plot/qvplot.h"
#include "plot/qvvolumeseries.h"
#include "widgets/colorbox.h"
#include "widgets/rangespinbox.h"

namespace {

// Keeps a chart's horizontal window in two scroll bars: the date bar's value picks the last bar
// shown, and the zoom bar's value is how many bars show. UpdateView turns both into one pair of
// limits for every horizontal axis, and RefitRanges fits the vertical ranges to them. Editors, the
// wheel and dragging only move the bars, whose valueChanged signals redraw, while ApplyView moves
// both bars and redraws once. Colour and width editors write into the model, and FollowLook
// carries the model's look onto the series. One wheel notch multiplies or divides the bar count by
// kZoomStep.
constexpr double kZoomStep = 1.25;  // bars shown more or fewer per wheel notch

// Maps a price style to a candle drawing. Any style not listed, the close line among them, gets
// candlesticks, though SelectStyle calls this only for candle styles.
TQVCandleStyle CandleStyle(int priceStyle) {
    switch (priceStyle) {
        case qvpsCandleHiLo:
            return TQVCandleStyle::HighLow;
        case qvpsCandleOpenClose:
            return TQVCandleStyle::OpenClose;
        case qvpsCandleBar:
            return TQVCandleStyle::HighLowTicks;
        case qvpsCandleLine:
            return TQVCandleStyle::Line;
        default:
            return TQVCandleStyle::CandleStick;
    }
}

// The date editor's format: the bars' date with a four-digit year, and their time.
QString DateEditFormat() {
    // The current locale's short date format is widened so the year always has four digits: a
    // short format of d/M/yy becomes d/M/yyyy, and one that already holds yyyy is kept as it is.
    const QLocale locale;
    QString date = locale.dateFormat(QLocale::ShortFormat);
    if (!date.contains(QStringLiteral("yyyy"))) {
        date.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    }
    return date + QLatin1Char(' ') + BarTimeFormat(locale);
}

// Shows a rejected entry's reason at its editor; an empty text takes the reason away.
void ShowEntryError(QWidget* editor, const QString& text) {
    // The tooltip stays on the editor, so hovering shows the reason again. The popup appears just
    // below the editor's lower left corner, and only while the editor is visible.
    editor->setToolTip(text);
    if (!text.isEmpty() && editor->isVisible()) {
        QToolTip::showText(editor->mapToGlobal(QPoint(0, editor->height())), text, editor);
    }
}

void SetPen(TQVSeries& series, const QColor& color, int width) {
    // Starts from the series' current pen, so every other pen setting stays and only the colour
    // and width change.
    TQVPen pen = series.Pen();
    pen.Color = color;
    pen.Width = width;
    series.SetPen(pen);
}

}  // namespace

// Wires the command bar's controls to the view and the model. The scroll bars' valueChanged
// signals are what make every later change of position or bar count redraw.
void TfrmChart::ConnectViewCommands() {
    connect(cmd_.styleGroup, &QActionGroup::triggered, this,
            [this](QAction* button) { SelectStyle(button->data().toInt()); });
    connect(cmd_.scrollDate, &QScrollBar::valueChanged, this, &TfrmChart::ScrollDateChanged);
    connect(cmd_.scrollPoints, &QScrollBar::valueChanged, this, &TfrmChart::ScrollPointsChanged);
    connect(cmd_.editPoints, &QLineEdit::editingFinished, this, &TfrmChart::PointsEntered);
    connect(cmd_.editDate, &QDateTimeEdit::editingFinished, this, &TfrmChart::DateEntered);
    // The editor starts blank: its special value text, a single space, is shown whenever its value
    // equals its minimum, which it is set to next.
    cmd_.editDate->setDisplayFormat(DateEditFormat());
    cmd_.editDate->setSpecialValueText(QStringLiteral(" "));
    cmd_.editDate->setDateTime(cmd_.editDate->minimumDateTime());
    connect(chartQV_, &TQVPlot::WheelTurned, this, &TfrmChart::WheelTurned);
    connect(chartQV_, &TQVPlot::BackgroundDragged, this, &TfrmChart::DragScroll);

    // The editors write into the model; the series follow it (FollowLook).
    TQVChartModel& m = model_;
    connect(cmd_.cbColorLine, &TQVColorBox::ColorChosen, &m, &TQVChartModel::SetLineColor);
    ConnectRangeEditor(
        this, cmd_.spinWidthLine, [&m] { return m.Look().lineWidth; },
        [this](int width) {
            model_.SetLineWidth(width);
            // The candle line style draws the closing line with the candles.
            if (model_.Look().priceStyle == qvpsCandleLine) {
                // FollowLook sets only the close line's pen, so the candle pen width is set here
                // directly.
                series_.candle->SetCandlePenWidth(width);
            }
        });
    connect(cmd_.cbColorCandleUp, &TQVColorBox::ColorChosen, this, [this](const QColor& color) {
        model_.SetUpColor(color);
        // The user's choice is also kept separately. SelectStyle may put a different colour into
        // the model for some styles, and it needs the chosen colour to go back to.
        upCandleColor_ = color;
    });
    connect(cmd_.cbColorCandleDown, &TQVColorBox::ColorChosen, &m, &TQVChartModel::SetDownColor);
    connect(cmd_.cbColorFourier, &TQVColorBox::ColorChosen, &m, &TQVChartModel::SetFourierColor);
    ConnectRangeEditor(
        this, cmd_.spinWidthFourier, [&m] { return m.Look().fourierWidth; },
        [&m](int width) { m.SetFourierWidth(width); });
    connect(cmd_.cbColorVolume, &TQVColorBox::ColorChosen, &m, &TQVChartModel::SetVolumeColor);
    connect(cmd_.btnVisVolume, &QAction::triggered, this, [this] {
        // Toggles from the model's current flag, then redraws the axes and margins for the changed
        // panes.
        SetVolumeVisible(!model_.Look().volumeVisible);
        UpdateView();
    });
    connect(cmd_.btnVisFourier, &QAction::triggered, this, [this] {
        SetFourierVisible(!model_.Look().fourierVisible);
        UpdateView();
    });
}

// Each lambda copies one group of look fields onto its series. Connected to the model's change
// signals, they keep the series in step; calling each once at the end makes the series match the
// model from the start.
void TfrmChart::FollowLook() {
    const TQVPriceLook& look = model_.Look();
    const auto line = [this, &look] { SetPen(*series_.line, look.lineColor, look.lineWidth); };
    const auto candles = [this, &look] {
        series_.candle->SetUpColor(look.upColor);
        series_.candle->SetDownColor(look.downColor);
    };
    const auto fourier = [this, &look] {
        SetPen(*series_.fourier, look.fourierColor, look.fourierWidth);
    };
    const auto volume = [this, &look] { series_.volume->SetColor(look.volumeColor); };
    connect(&model_, &TQVChartModel::LinePenChanged, this, line);
    connect(&model_, &TQVChartModel::CandleColorsChanged, this, candles);
    connect(&model_, &TQVChartModel::FourierPenChanged, this, fourier);
    connect(&model_, &TQVChartModel::VolumeColorChanged, this, volume);
    line();
    candles();
    fourier();
    volume();
}

// Returns a copy of view_ with the price style and the two visibility flags taken from the model,
// which holds them; view_'s own copies of these are replaced.
TQVViewState TfrmChart::ViewState() const {
    TQVViewState view = view_;
    const TQVPriceLook& look = model_.Look();
    view.priceStyle = look.priceStyle;
    view.fourierVisible = look.fourierVisible;
    view.volumeVisible = look.volumeVisible;
    return view;
}

TQVSeries* TfrmChart::PriceSeries() const {
    return panes_.PriceSeries(view_);
}

// A style out of range is clamped to the nearest valid one, so 99 becomes the last style and -1
// the first.
void TfrmChart::SelectStyle(int style) {
    style = std::clamp(style, 0, kPriceStyleCount - 1);
    model_.SetPriceStyle(style);
    cmd_.styleButtons[style]->setChecked(true);
    TQVCandleSeries& candle = *series_.candle;
    // For the close line, the candle series and the model's rising colour are left as they are.
    if (style != qvpsCloseLine) {
        candle.SetStyle(CandleStyle(style));
        // For the high-low, bar and line styles, a white rising colour is swapped for the candle
        // pen's colour; candlesticks and open-close keep white.
        QColor rising = upCandleColor_;
        if ((style == qvpsCandleHiLo || style == qvpsCandleBar || style == qvpsCandleLine) &&
            rising == QColor(Qt::white)) {
            // White bars or lines would not show on the white chart.
            rising = candle.Pen().Color;
        }
        // The candles draw the model's rising colour, which a template saves as drawn.
        model_.SetUpColor(rising);
        // In the line style, the candle pen width follows the line width.
        if (style == qvpsCandleLine) {
            candle.SetCandlePenWidth(model_.Look().lineWidth);
        }
    }
    // The close-line style shows the line series and every other style shows the candles; the bar
    // count is then refitted for the new style.
    UseCandles(style != qvpsCloseLine);
    ApplyAutoZoom();
}

// Exactly one of the two price series is visible, and view_.candleActive records which one for the
// panes.
void TfrmChart::UseCandles(bool candles) {
    view_.candleActive = candles;
    series_.candle->SetVisible(candles);
    series_.line->SetVisible(!candles);
    UpdatePointsLabel();
}

void TfrmChart::UpdateView() {
    if (!viewEnabled_) {
        return;
    }
    const TQVSeries* price = PriceSeries();
    view_.lastShown = cmd_.scrollDate->value();
    if (price->Count() > 0) {
        // The window ends at the X of the bar the date bar points at, clamped to the last bar, and
        // spans as many X units as the zoom bar counts bars. For example, 50 bars ending at X 120
        // give limits of 71 to 120.
        const double last = price->X(std::min(view_.lastShown, price->Count() - 1));
        const double first = last - (cmd_.scrollPoints->value() - 1);
        // The price pane's bottom axis, the volume pane's axis and each indicator box's horizontal
        // axis all get the same limits, so the panes line up bar for bar.
        QList<TQVAxis*> horizontal = {chartQV_->BottomAxis(), series_.volumeTop};
        for (const TQVPaneBox& box : PaneBoxes()) {
            horizontal.append(box.horizAxis);
        }
        for (TQVAxis* axis : horizontal) {
            axis->SetMinMax(first, last);
        }
    }
    // With no bars, the axes keep their old limits, but the margins are still updated and the
    // chart is repainted.
    UpdateMargins();
    chartQV_->Repaint();
}

// Fits the vertical ranges of the price, volume and box panes to the bars in the window. The slots
// here call UpdateView first, so the horizontal limits are already set.
void TfrmChart::RefitRanges() {
    if (!viewEnabled_) {
        return;
    }
    view_.lastShown = cmd_.scrollDate->value();
    FitPricePane();
    FitVolumePane();
    FitBoxPanes();
    PriceSeries()->Repaint();
    // What the source says of the history (rows of a file it skipped) stays.
    SetStatus(historyNote_);
}

// Order matters: the axes come first, then the vertical fit to those axes, then the date editor is
// made to match.
void TfrmChart::ScrollDateChanged() {
    UpdateView();
    RefitRanges();
    SyncDateEditor();
}

void TfrmChart::ScrollPointsChanged() {
    UpdateView();
    RefitRanges();
    // An empty series disables both zoom controls and shows 0 bars.
    if (PriceSeries()->Count() == 0) {
        cmd_.editPoints->setText(QStringLiteral("0"));
        cmd_.editPoints->setEnabled(false);
        cmd_.scrollPoints->setEnabled(false);
        return;
    }
    cmd_.editPoints->setEnabled(true);
    cmd_.scrollPoints->setEnabled(true);
    cmd_.editPoints->setText(QString::number(cmd_.scrollPoints->value()));
    // One page step of the date bar is one screen of bars: with 60 bars shown, a click beside the
    // handle moves 60 bars.
    cmd_.scrollDate->setPageStep(cmd_.scrollPoints->value());
}

// An unchanged number only clears the error. A non-number, or a number outside the zoom bar's
// range, shows the error and leaves the bar alone; with a range of 10 to 500, 5 is rejected. Any
// other value sets the bar, whose signal runs ScrollPointsChanged.
void TfrmChart::PointsEntered() {
    QScrollBar* points = cmd_.scrollPoints;
    bool number = false;
    const int value = cmd_.editPoints->text().toInt(&number);
    if (number && value == points->value()) {
        ShowEntryError(cmd_.editPoints, QString());
        return;
    }
    if (!number || value < points->minimum() || value > points->maximum()) {
        ShowEntryError(cmd_.editPoints, QStringLiteral("Invalid Value!"));
        return;
    }
    ShowEntryError(cmd_.editPoints, QString());
    points->setValue(value);
}

void TfrmChart::DateEntered() {
    // The editor's date-time is turned into the text the bar labels use and matched exactly
    // against each label, so a time between two bars finds nothing. When no text can be made,
    // found stays at -1.
    const std::optional<QString> text =
        BarDateTimeText(ToBarDateTime(cmd_.editDate->dateTime()), QLocale());
    const TQVSeries* price = PriceSeries();
    int found = -1;
    for (int i = 0; text && i < price->Count(); ++i) {
        if (price->Label(i) == *text) {
            found = i;
            break;
        }
    }
    QScrollBar* date = cmd_.scrollDate;
    if (found == date->value()) {
        ShowEntryError(cmd_.editDate, QString());
        return;
    }
    // A date with no matching bar, or a bar outside the date bar's range, is refused with the
    // error, and the position stays where it was.
    if (found < 0 || found < date->minimum() || found > date->maximum()) {
        ShowEntryError(cmd_.editDate, QStringLiteral("Invalid Date and/or Time!"));
        return;
    }
    ShowEntryError(cmd_.editDate, QString());
    // Setting the bar runs ScrollDateChanged, which also re-syncs this editor.
    date->setValue(found);
}

// Makes the date editor match the bar shown. Its range runs from the first bar's date-time to the
// last bar's, and its value is the bar the date bar points at, clamped to the last bar. A back
// test can start only when there are bars and the date bar is not at its maximum.
void TfrmChart::SyncDateEditor() {
    QDateTimeEdit* editor = cmd_.editDate;
    const TQVSeries* price = PriceSeries();
    // A back test can start from any bar but the last.
    backTest_->EnableStart(price->Count() > 0 &&
                           cmd_.scrollDate->value() < cmd_.scrollDate->maximum());
    // The blank state: the special text shows at the minimum, the range limits are removed, and
    // both the editor and the date bar are disabled.
    const auto empty = [this, editor] {
        editor->setSpecialValueText(QStringLiteral(" "));
        editor->clearMinimumDateTime();
        editor->clearMaximumDateTime();
        editor->setDateTime(editor->minimumDateTime());
        editor->setEnabled(false);
        cmd_.scrollDate->setEnabled(false);
    };
    if (price->Count() == 0) {
        empty();
        return;
    }
    const int current = std::min(cmd_.scrollDate->value(), price->Count() - 1);
    const QLocale locale;
    const auto first = BarDateTimeFromText(price->Label(0), locale);
    const auto last = BarDateTimeFromText(price->Label(price->Count() - 1), locale);
    const auto shown = BarDateTimeFromText(price->Label(current), locale);
    // A label that cannot be read as a date-time puts the editor into the blank state instead of a
    // wrong range.
    if (!first || !last || !shown) {
        empty();
        return;
    }
    // Clearing the special text lets the first bar's date-time show instead of a blank, because
    // the minimum is now a real value.
    editor->setSpecialValueText(QString());
    editor->setDateTimeRange(FromBarDateTime(*first), FromBarDateTime(*last));
    editor->setDateTime(FromBarDateTime(*shown));
    editor->setEnabled(true);
    cmd_.scrollDate->setEnabled(true);
}

// Fits the bar count to the plot width and the price style. With no bars, nothing changes.
void TfrmChart::ApplyAutoZoom() {
    const int n = PriceSeries()->Count();
    if (n == 0) {
        return;
    }
    const int count =
        TQVChartPanes::AutoZoomCount(chartQV_->PlotAreaSize().width(), model_.Look().priceStyle,
                                     env_.AutoZoom(), env_.DataDisplay(), n);
    QScrollBar* points = cmd_.scrollPoints;
    // The count is clamped to the zoom bar's range.
    const int position = std::clamp(count, points->minimum(), points->maximum());
    if (position == points->value()) {
        // The same count on another width or in another style: the margins change.
        ScrollPointsChanged();
    } else {
        points->setValue(position);
    }
}

// Sets the last bar shown and the bar count together, for zooming and for restoring a stored view.
void TfrmChart::ApplyView(int lastShown, int points) {
    // Both bars move without their own updates; the view follows once.
    QScrollBar* date = cmd_.scrollDate;
    QScrollBar* zoom = cmd_.scrollPoints;
    // blockSignals returns the earlier state, and that state is put back afterwards instead of
    // unblocking outright, so a caller that had already blocked a bar keeps it blocked.
    const bool dateBlocked = date->blockSignals(true);
    const bool zoomBlocked = zoom->blockSignals(true);
    zoom->setValue(points);
    date->setValue(lastShown);
    date->blockSignals(dateBlocked);
    zoom->blockSignals(zoomBlocked);
    // ScrollPointsChanged redraws the axes, refits the ranges and resets the page step. The date
    // editor is synced here because ScrollDateChanged, which normally does it, did not run.
    ScrollPointsChanged();
    SyncDateEditor();
}

// Zooms by a number of wheel notches around the bar at axis value x: positive steps show more
// bars, negative steps fewer. Nothing happens when the view is disabled, there are no bars or
// steps is 0.
void TfrmChart::ZoomAround(double x, int steps) {
    const TQVSeries* price = PriceSeries();
    QScrollBar* zoom = cmd_.scrollPoints;
    if (!viewEnabled_ || price->Count() == 0 || steps == 0) {
        return;
    }
    const int points = zoom->value();
    // Each notch multiplies the count by 1.25: 100 bars become 125 for one step out, or 80 for one
    // step in.
    int wanted = static_cast<int>(std::lround(points * std::pow(kZoomStep, steps)));
    // A count too small to change by rounding moves by one instead: 2 bars at one step in give
    // 1.6, which rounds back to 2, so 1 is asked for.
    if (wanted == points) {
        wanted += steps > 0 ? 1 : -1;
    }
    wanted = std::clamp(wanted, zoom->minimum(), zoom->maximum());
    // At the zoom bar's limit, nothing changes.
    if (wanted == points) {
        return;
    }
    // The bar at x keeps its place across the window.
    const double last = price->X(std::min(cmd_.scrollDate->value(), price->Count() - 1));
    const double first = last - (points - 1);
    // share is where x sits in the window, 0 at the left and 1 at the right; a single bar shown
    // counts as the right edge. The new right end keeps x at the same share of the new width. For
    // example, a window of 51 to 150 with x at 100 and 80 bars wanted gives a share of 49/99 and a
    // new end near 139.9; with the first bar at X 0, that is index 140.
    const double share = points > 1 ? std::clamp((x - first) / (points - 1), 0.0, 1.0) : 1.0;
    const double newLast = x + (1 - share) * (wanted - 1);
    const double firstX = price->X(0);
    const int index = std::clamp(static_cast<int>(std::lround(newLast - firstX)),
                                 cmd_.scrollDate->minimum(), cmd_.scrollDate->maximum());
    ApplyView(index, wanted);
}

// Moves the window by a number of bars, towards later bars for positive counts, stopping at the
// date bar's ends. The bar's signal redraws the chart.
void TfrmChart::ScrollBars(int bars) {
    if (!viewEnabled_ || PriceSeries()->Count() == 0) {
        return;
    }
    QScrollBar* date = cmd_.scrollDate;
    date->setValue(std::clamp(date->value() + bars, date->minimum(), date->maximum()));
}

void TfrmChart::WheelTurned(QPoint point, int steps) {
    // Turns outside the plot area are ignored. Inside it, the pointer's x is converted to the axis
    // value that the zoom keeps in place.
    if (!chartQV_->PlotArea().contains(point)) {
        return;
    }
    // Turning the wheel away from the user zooms in: fewer bars.
    ZoomAround(chartQV_->BottomAxis()->PixelToValue(point.x()), -steps);
}

void TfrmChart::DragScroll(QPoint from, QPoint to, bool first) {
    // The first call of a drag records the starting position and the pixels per bar. Each later
    // call then measures the whole drag from its start instead of adding up small steps.
    if (first) {
        // Only a drag that starts on the price pane scrolls.
        dragging_ = viewEnabled_ && chartQV_->RightAxis()->PaneRect().contains(from);
        dragStartPosition_ = cmd_.scrollDate->value();
        const TQVAxis& bottom = *chartQV_->BottomAxis();
        // Pixels per bar is the width of one X unit on the bottom axis when the drag starts.
        dragPixelsPerBar_ =
            bottom.ValueToPixel(bottom.Minimum() + 1) - bottom.ValueToPixel(bottom.Minimum());
    }
    // A drag that started elsewhere, or an axis with no positive width per bar, leaves the
    // position alone; this also keeps the division below from using zero.
    if (!dragging_ || dragPixelsPerBar_ <= 0) {
        return;
    }
    // The chart follows the mouse: dragging to the right shows earlier bars.
    const int bars = static_cast<int>(std::lround((to.x() - from.x()) / dragPixelsPerBar_));
    QScrollBar* date = cmd_.scrollDate;
    // With 8 pixels per bar, a 40-pixel drag to the right moves the position 5 bars back from
    // where it began, clamped to the bar's range.
    date->setValue(std::clamp(dragStartPosition_ - bars, date->minimum(), date->maximum()));
}

void TfrmChart::SetVolumeVisible(bool visible) {
    model_.SetVolumeVisible(visible);
    // The volume pane appears or disappears by laying out the panes again; its colour box is
    // usable only while it shows.
    LayoutPanes();
    cmd_.btnVisVolume->setText(visible ? QStringLiteral("Hide") : QStringLiteral("Show"));
    cmd_.btnVisVolume->setToolTip(visible ? QStringLiteral("Hide the Volume Graph")
                                          : QStringLiteral("Show the Volume Graph"));
    cmd_.cbColorVolume->setEnabled(visible);
}

void TfrmChart::SetFourierVisible(bool visible) {
    model_.SetFourierVisible(visible);
    TQVFunctionSeries& fourier = *series_.fourier;
    // The Fourier line is computed from the close-line series, whichever price style is drawn.
    // Hiding it removes both the analysis and its source.
    if (visible) {
        fourier.SetSource(series_.line);
        fourier.SetAnalysis<qv::TQVFunctionFourier>();
    } else {
        fourier.RemoveFunction();
        fourier.SetSource(nullptr);
    }
    cmd_.btnVisFourier->setText(visible ? QStringLiteral("Hide") : QStringLiteral("Show"));
    cmd_.btnVisFourier->setToolTip(visible ? QStringLiteral("Hide the Fourier Smooth Line")
                                           : QStringLiteral("Show the Fourier Smooth Line"));
    // The Fourier axis, the line and both of its editors follow the same flag.
    series_.fourierAxis->SetVisible(visible);
    fourier.SetVisible(visible);
    cmd_.spinWidthFourier->setEnabled(visible);
    cmd_.cbColorFourier->setEnabled(visible);
}

// Puts the model's current look into the colour boxes and width spinners.
void TfrmChart::UpdatePriceEditors() {
    const TQVPriceLook& look = model_.Look();
    cmd_.cbColorLine->SetColor(look.lineColor);
    cmd_.spinWidthLine->ShowValue(look.lineWidth);
    cmd_.cbColorCandleUp->SetColor(look.upColor);
    cmd_.cbColorCandleDown->SetColor(look.downColor);
    cmd_.cbColorFourier->SetColor(look.fourierColor);
    cmd_.spinWidthFourier->ShowValue(look.fourierWidth);
    cmd_.cbColorVolume->SetColor(look.volumeColor);
}

QList<TQVPaneBox> TfrmChart::PaneBoxes() const {
    QList<TQVPaneBox> boxes;
    for (int i = 0; i < model_.Boxes().Count(); ++i) {
        const TQVIndicBox& box = model_.Boxes().Item(i);
        // Only boxes with both axes and a series are listed, so positions in this list can differ
        // from those in the model's box list.
        if (box.VertAxis() && box.HorizAxis() && box.Series()) {
            boxes.append(
                {box.VertAxis(), box.HorizAxis(), box.Series(), box.Label(), box.Visible()});
        }
    }
    return boxes;
}

void TfrmChart::LayoutPanes() {
    panes_.LayoutPanes(PaneBoxes(), model_.Look().volumeVisible);
}

void TfrmChart::FitPricePane() {
    // Each fit first copies the date bar's value into view_.lastShown, so the panes fit to the
    // window now shown.
    view_.lastShown = cmd_.scrollDate->value();
    panes_.FitPricePane(ViewState());
}

void TfrmChart::FitVolumePane() {
    view_.lastShown = cmd_.scrollDate->value();
    panes_.FitVolumePane(ViewState());
}

void TfrmChart::FitBoxPanes() {
    view_.lastShown = cmd_.scrollDate->value();
    panes_.FitBoxPanes(PaneBoxes(), ViewState());
}

int TfrmChart::VisibleCount() const {
    return panes_.VisibleCount();
}

void TfrmChart::UpdateMargins() {
    // As in the fits, the current position goes into view_ before the margins are worked out.
    view_.lastShown = cmd_.scrollDate->value();
    panes_.UpdateMargins(PaneBoxes(), ViewState());
}

void TfrmChart::PlaceLabels() {
    panes_.PlaceLabels(PaneBoxes(), &tools_->ToolLabel());
}

// Turns the date bar's position into an index into the close-line series. When the bar has one
// position per series bar, the value is the index. Otherwise positions are counted from the end,
// so the bar's maximum is the last bar: 100 bars, a maximum of 119 and a value of 110 give 100 -
// 10 = 90. The result is clamped to the series, and -1 means there are no bars.
int TfrmChart::ShownBarIndex() const {
    const int count = series_.line->Count();
    if (count == 0) {
        return -1;
    }
    const QScrollBar* date = cmd_.scrollDate;
    const int index = count == date->maximum() + 1 ? date->value()
                                                   : count - (date->maximum() - date->value() + 1);
    return std::clamp(index, 0, count - 1);
}
