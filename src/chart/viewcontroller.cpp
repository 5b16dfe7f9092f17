// The horizontal view of a chart window: the zoom and date scroll bars, the bar-count and date
// boxes, the wheel and dragging, and the panes fitted to the bars in view.

#include "chart/viewcontroller.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "chart/backtestcontroller.h"
#include "chart/chartenvironment.h"
#include "chart/chartmodel.h"
#include "chart/historycontroller.h"
#include "chart/qvchart.h"
#include "chart/toolscontroller.h"
#include "data/bardatetext.h"
#include "plot/qvaxis.h"
#include "plot/qvcandleseries.h"
#include "plot/qvlineseries.h"
#include "plot/qvplot.h"

namespace {

constexpr double kZoomStep = 1.25;  // bars shown more or fewer per wheel notch

// The date editor's format: the bars' date with a four-digit year, and their time.
QString DateEditFormat() {
    const QLocale locale;
    QString date = locale.dateFormat(QLocale::ShortFormat);
    // Widens a two-digit year only when the format lacks a four-digit one: for example, "dd/MM/yy"
    // becomes "dd/MM/yyyy".
    if (!date.contains(QStringLiteral("yyyy"))) {
        date.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    }
    return date + QLatin1Char(' ') + BarTimeFormat(locale);
}

// Shows a rejected entry's reason at its editor; an empty text takes the reason away.
void ShowEntryError(QWidget* editor, const QString& text) {
    editor->setToolTip(text);
    if (!text.isEmpty() && editor->isVisible()) {
        // The reason pops up under the editor's bottom left corner, and only while the editor is
        // on screen; the tooltip keeps it either way.
        QToolTip::showText(editor->mapToGlobal(QPoint(0, editor->height())), text, editor);
    }
}

}  // namespace

TQVViewController::TQVViewController(TfrmChart& chart, TQVChartEnvironment& env,
                                     TQVChartModel& model, TQVChartSeries& series,
                                     TQVChartPanes& panes)
    : chart_(chart),
      env_(env),
      model_(model),
      series_(series),
      panes_(panes),
      cmd_(TQVViewCommands::Create(&chart)) {
    Connect();
}

void TQVViewController::Connect() {
    connect(cmd_.scrollDate, &QScrollBar::valueChanged, this,
            &TQVViewController::ScrollDateChanged);
    connect(cmd_.scrollPoints, &QScrollBar::valueChanged, this,
            &TQVViewController::ScrollPointsChanged);
    connect(cmd_.editPoints, &QLineEdit::editingFinished, this, &TQVViewController::PointsEntered);
    connect(cmd_.editDate, &QDateTimeEdit::editingFinished, this, &TQVViewController::DateEntered);
    // The blank special text shows at the minimum date-time, so the editor looks empty until
    // SyncDateEditor gives it a range.
    cmd_.editDate->setDisplayFormat(DateEditFormat());
    cmd_.editDate->setSpecialValueText(QStringLiteral(" "));
    cmd_.editDate->setDateTime(cmd_.editDate->minimumDateTime());
    connect(series_.plot, &TQVPlot::WheelTurned, this, &TQVViewController::WheelTurned);
    connect(series_.plot, &TQVPlot::BackgroundDragged, this, &TQVViewController::DragScroll);
}

int TQVViewController::Points() const {
    return model_.View().points;
}

int TQVViewController::LastShown() const {
    return model_.View().lastShown;
}

bool TQVViewController::AtEnd() const {
    return model_.View().atEnd;
}

void TQVViewController::StoreView() {
    const QScrollBar& date = *cmd_.scrollDate;
    // The view counts as at its end when the date bar is at its maximum.
    model_.SetView({cmd_.scrollPoints->value(), date.value(), date.value() >= date.maximum()});
}

bool TQVViewController::ShowsBars() const {
    return cmd_.scrollPoints->isEnabled();
}

int TQVViewController::ShownBarIndex() const {
    const int count = series_.line->Count();
    if (count == 0) {
        return -1;
    }
    const QScrollBar* date = cmd_.scrollDate;
    // When the date bar spans the series, its value is the index. Otherwise the value is counted
    // back from the series' end: with 50 points, maximum 99 and value 90, the index is 50 - 10 =
    // 40, clamped to 0..49.
    const int index = count == date->maximum() + 1 ? date->value()
                                                   : count - (date->maximum() - date->value() + 1);
    return std::clamp(index, 0, count - 1);
}

void TQVViewController::TakeHistory(int n) {
    // While enabled_ is false, the setValue calls below run UpdateView only as far as StoreView,
    // and RefitRanges does nothing.
    enabled_ = false;
    cmd_.scrollPoints->setValue(cmd_.scrollPoints->minimum());
    cmd_.scrollDate->setValue(cmd_.scrollDate->minimum());
    cmd_.scrollDate->setMaximum(n - 1);
    // The zoom keeps its minimum of three bars, also for a shorter history.
    cmd_.scrollPoints->setMaximum(std::max(n, cmd_.scrollPoints->minimum()));
    // Set last so that the view opens on the newest bar.
    cmd_.scrollDate->setValue(cmd_.scrollDate->maximum());
    enabled_ = true;
    StoreView();
}

void TQVViewController::ShowNoBars() {
    enabled_ = false;
    QScrollBar* date = cmd_.scrollDate;
    // Blocking keeps the range change from running ScrollDateChanged, and the earlier blocked
    // state is restored afterwards.
    const bool blocked = date->blockSignals(true);
    date->setRange(0, 0);
    date->blockSignals(blocked);
    cmd_.editPoints->setText(QStringLiteral("0"));
    cmd_.editPoints->setEnabled(false);
    cmd_.scrollPoints->setEnabled(false);
    StoreView();
    SyncDateEditor();
}

void TQVViewController::FollowNewBar() {
    // The bars moved one place to the left: the view keeps its bar, or follows the new bar when
    // it showed the last one.
    QScrollBar* date = cmd_.scrollDate;
    // With maximum 99 and value 99, position goes 98 then 99, unchanged, so the view refreshes
    // directly because setValue would emit nothing. With value 50, the bar moves to 49 and emits
    // valueChanged.
    int position = date->value() - 1;
    if (position == date->maximum() - 1) {
        position = date->maximum();
    }
    if (position == date->value()) {
        ScrollDateChanged();
    } else {
        date->setValue(position);
    }
}

TQVSeries* TQVViewController::PriceSeries() const {
    return panes_.PriceSeries(ViewState());
}

TQVViewState TQVViewController::ViewState() const {
    TQVViewState view;
    view.candleActive = candleActive_;
    view.lastShown = model_.View().lastShown;
    const TQVPriceLook& look = model_.Look();
    view.priceStyle = look.priceStyle;
    view.fourierVisible = look.fourierVisible;
    view.volumeVisible = look.volumeVisible;
    return view;
}

void TQVViewController::UseCandles(bool candles) {
    candleActive_ = candles;
    series_.candle->SetVisible(candles);
    series_.line->SetVisible(!candles);
    UpdatePointsLabel();
}

void TQVViewController::UpdateView() {
    // Stored before the enabled_ check, so the model holds the bars' values even while updates are
    // off.
    StoreView();
    if (!enabled_) {
        return;
    }
    const TQVSeries* price = PriceSeries();
    const TQVChartView& view = model_.View();
    if (price->Count() > 0) {
        // The axes span points bars ending at the last one shown, clamped to the series. If that
        // bar's X is 99 and points is 50, every horizontal axis runs from 50 to 99.
        const double last = price->X(std::min(view.lastShown, price->Count() - 1));
        const double first = last - (view.points - 1);
        QList<TQVAxis*> horizontal = {series_.plot->BottomAxis(), series_.volumeTop};
        for (const TQVPaneBox& box : PaneBoxes()) {
            horizontal.append(box.horizAxis);
        }
        for (TQVAxis* axis : horizontal) {
            axis->SetMinMax(first, last);
        }
    }
    UpdateMargins();
    series_.plot->Repaint();
}

void TQVViewController::RefitRanges() {
    if (!enabled_) {
        return;
    }
    FitRanges();
    // What the source says of the history (rows of a file it skipped) stays.
    chart_.Frame().SetStatus(chart_.History().HistoryNote());
}

void TQVViewController::FitRanges() {
    if (!enabled_) {
        return;
    }
    FitPricePane();
    FitVolumePane();
    FitBoxPanes();
}

void TQVViewController::ScrollDateChanged() {
    UpdateView();
    RefitRanges();
    SyncDateEditor();
}

void TQVViewController::ScrollPointsChanged() {
    UpdateView();
    RefitRanges();
    if (PriceSeries()->Count() == 0) {
        cmd_.editPoints->setText(QStringLiteral("0"));
        cmd_.editPoints->setEnabled(false);
        cmd_.scrollPoints->setEnabled(false);
        return;
    }
    cmd_.editPoints->setEnabled(true);
    cmd_.scrollPoints->setEnabled(true);
    cmd_.editPoints->setText(QString::number(cmd_.scrollPoints->value()));
    // A page step on the date bar moves one screen of bars.
    cmd_.scrollDate->setPageStep(cmd_.scrollPoints->value());
}

void TQVViewController::PointsEntered() {
    QScrollBar* points = cmd_.scrollPoints;
    bool number = false;
    const int value = cmd_.editPoints->text().toInt(&number);
    // Entering the current count clears any earlier error without moving the bar.
    if (number && value == points->value()) {
        ShowEntryError(cmd_.editPoints, QString());
        return;
    }
    if (!number || value < points->minimum() || value > points->maximum()) {
        ShowEntryError(cmd_.editPoints, QStringLiteral("Invalid Value!"));
        return;
    }
    ShowEntryError(cmd_.editPoints, QString());
    // The bar's valueChanged runs ScrollPointsChanged, which rewrites the text.
    points->setValue(value);
}

void TQVViewController::DateEntered() {
    // The entered date-time is turned into bar label text and matched exactly against the price
    // series' labels; the first match wins.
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
    // No matching label leaves found at -1, which is rejected here.
    if (found < 0 || found < date->minimum() || found > date->maximum()) {
        ShowEntryError(cmd_.editDate, QStringLiteral("Invalid Date and/or Time!"));
        return;
    }
    ShowEntryError(cmd_.editDate, QString());
    date->setValue(found);
}

void TQVViewController::SyncDateEditor() {
    QDateTimeEdit* editor = cmd_.editDate;
    const TQVSeries* price = PriceSeries();
    // A back test can start from any bar but the last.
    chart_.BackTest().EnableStart(price->Count() > 0 &&
                                  cmd_.scrollDate->value() < cmd_.scrollDate->maximum());
    // Blanks the editor with the special text at the minimum date-time and disables both date
    // editors.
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
    // Clamped because the date bar's range can run past the price series' count.
    const int current = std::min(cmd_.scrollDate->value(), price->Count() - 1);
    const QLocale locale;
    const auto first = BarDateTimeFromText(price->Label(0), locale);
    const auto last = BarDateTimeFromText(price->Label(price->Count() - 1), locale);
    const auto shown = BarDateTimeFromText(price->Label(current), locale);
    // A label that does not parse as a bar date-time empties the editor.
    if (!first || !last || !shown) {
        empty();
        return;
    }
    editor->setSpecialValueText(QString());
    editor->setDateTimeRange(FromBarDateTime(*first), FromBarDateTime(*last));
    editor->setDateTime(FromBarDateTime(*shown));
    editor->setEnabled(true);
    cmd_.scrollDate->setEnabled(true);
}

void TQVViewController::ApplyAutoZoom() {
    const int n = PriceSeries()->Count();
    if (n == 0) {
        return;
    }
    const int count =
        TQVChartPanes::AutoZoomCount(series_.plot->PlotAreaSize().width(), model_.Look().priceStyle,
                                     env_.AutoZoom(), env_.DataDisplay(), n);
    QScrollBar* points = cmd_.scrollPoints;
    // The automatic count is clamped to the zoom bar's range.
    const int position = std::clamp(count, points->minimum(), points->maximum());
    if (position == points->value()) {
        // The same count on another width or in another style: the margins change.
        ScrollPointsChanged();
    } else {
        points->setValue(position);
    }
}

void TQVViewController::ApplyView(int lastShown, int points) {
    // Both bars move without their own updates; the view follows once.
    QScrollBar* date = cmd_.scrollDate;
    QScrollBar* zoom = cmd_.scrollPoints;
    // A points value of 0 or less keeps the current zoom.
    const int count =
        points > 0 ? std::clamp(points, zoom->minimum(), zoom->maximum()) : zoom->value();
    // With signals blocked, the two setValue calls do not each run a view update.
    // ScrollPointsChanged then updates and refits once, and SyncDateEditor stands in for
    // ScrollDateChanged.
    const bool dateBlocked = date->blockSignals(true);
    const bool zoomBlocked = zoom->blockSignals(true);
    zoom->setValue(count);
    date->setValue(lastShown);
    date->blockSignals(dateBlocked);
    zoom->blockSignals(zoomBlocked);
    ScrollPointsChanged();
    SyncDateEditor();
}

void TQVViewController::ZoomAround(double x, int steps) {
    const TQVSeries* price = PriceSeries();
    QScrollBar* zoom = cmd_.scrollPoints;
    if (!enabled_ || price->Count() == 0 || steps == 0) {
        return;
    }
    const int points = zoom->value();
    // Each step scales the count by 1.25: for 100 bars, one step gives 125 and minus one gives 80.
    // A result rounding back to the same count moves one bar instead.
    int wanted = static_cast<int>(std::lround(points * std::pow(kZoomStep, steps)));
    if (wanted == points) {
        wanted += steps > 0 ? 1 : -1;
    }
    wanted = std::clamp(wanted, zoom->minimum(), zoom->maximum());
    // At a zoom limit, for example 3 bars zooming in, the clamp returns the count unchanged and
    // nothing happens.
    if (wanted == points) {
        return;
    }
    // The bar at x keeps its place across the window.
    const double last = price->X(std::min(cmd_.scrollDate->value(), price->Count() - 1));
    const double first = last - (points - 1);
    // share is x's place across the window, from 0 at the first bar to 1 at the last. X is taken
    // as one unit per bar, as UpdateView does.
    const double share = points > 1 ? std::clamp((x - first) / (points - 1), 0.0, 1.0) : 1.0;
    // With 100 bars, x halfway (share 0.5) and 80 wanted, the new last bar lies 39.5 after x, so x
    // stays halfway.
    const double newLast = x + (1 - share) * (wanted - 1);
    const double firstX = price->X(0);
    // The date bar's value is the last bar's offset from the series' first X.
    const int index = std::clamp(static_cast<int>(std::lround(newLast - firstX)),
                                 cmd_.scrollDate->minimum(), cmd_.scrollDate->maximum());
    ApplyView(index, wanted);
}

void TQVViewController::ScrollBars(int bars) {
    if (!enabled_ || PriceSeries()->Count() == 0) {
        return;
    }
    QScrollBar* date = cmd_.scrollDate;
    // A positive count shows later bars, clamped to the date bar's range.
    date->setValue(std::clamp(date->value() + bars, date->minimum(), date->maximum()));
}

void TQVViewController::WheelTurned(QPoint point, int steps) {
    // Turns outside the plot area are ignored. x is read off the bottom axis at the pointer.
    if (!series_.plot->PlotArea().contains(point)) {
        return;
    }
    // Turning the wheel away from the user zooms in: fewer bars.
    ZoomAround(series_.plot->BottomAxis()->PixelToValue(point.x()), -steps);
}

void TQVViewController::DragScroll(QPoint from, QPoint to, bool first) {
    if (first) {
        // Only a drag that starts on the price pane scrolls.
        dragging_ = enabled_ && series_.plot->RightAxis()->PaneRect().contains(from);
        // Each move is measured from the drag's start position, so rounding does not build up.
        dragStartPosition_ = cmd_.scrollDate->value();
        const TQVAxis& bottom = *series_.plot->BottomAxis();
        // The width of one bar in pixels on the bottom axis. A width of 0 or less stops the drag
        // from scrolling.
        dragPixelsPerBar_ =
            bottom.ValueToPixel(bottom.Minimum() + 1) - bottom.ValueToPixel(bottom.Minimum());
    }
    if (!dragging_ || dragPixelsPerBar_ <= 0) {
        return;
    }
    // The chart follows the mouse: dragging to the right shows earlier bars.
    const int bars = static_cast<int>(std::lround((to.x() - from.x()) / dragPixelsPerBar_));
    QScrollBar* date = cmd_.scrollDate;
    date->setValue(std::clamp(dragStartPosition_ - bars, date->minimum(), date->maximum()));
}

QList<TQVPaneBox> TQVViewController::PaneBoxes() const {
    QList<TQVPaneBox> boxes;
    for (int i = 0; i < model_.Boxes().Count(); ++i) {
        const TQVIndicBox& box = model_.Boxes().Item(i);
        // Boxes lacking either axis or a series have no pane and are skipped.
        if (box.VertAxis() && box.HorizAxis() && box.Series()) {
            boxes.append(
                {box.VertAxis(), box.HorizAxis(), box.Series(), box.Label(), box.Visible()});
        }
    }
    return boxes;
}

void TQVViewController::LayoutPanes() {
    panes_.LayoutPanes(PaneBoxes(), model_.Look().volumeVisible);
}

void TQVViewController::FitPricePane() {
    // StoreView runs first in each of these fit and layout calls, so ViewState reads the bars'
    // current values.
    StoreView();
    panes_.FitPricePane(ViewState());
}

void TQVViewController::FitVolumePane() {
    StoreView();
    panes_.FitVolumePane(ViewState());
}

void TQVViewController::FitBoxPanes() {
    StoreView();
    panes_.FitBoxPanes(PaneBoxes(), ViewState());
}

void TQVViewController::UpdateMargins() {
    StoreView();
    panes_.UpdateMargins(PaneBoxes(), ViewState());
}

void TQVViewController::UpdatePointsLabel() {
    QString unit = candleActive_ ? QStringLiteral("Bars") : QStringLiteral("Points");
    // The interval's own unit takes precedence. Intervals not listed keep "Bars" for candles and
    // "Points" for a line.
    switch (chart_.Model().Security().interval) {
        case qviDaily:
            unit = QStringLiteral("Days");
            break;
        case qviWeekly:
            unit = QStringLiteral("Weeks");
            break;
        case qviMonthly:
            unit = QStringLiteral("Months");
            break;
        case qviQuarterly:
            unit = QStringLiteral("Quarters");
            break;
        case qviAnnually:
            unit = QStringLiteral("Years");
            break;
        case qviMin1:
            unit = QStringLiteral("Mins");
            break;
        default:
            break;
    }
    cmd_.lblPoints->setText(unit);
}

void TQVViewController::PlaceLabels() {
    panes_.PlaceLabels(PaneBoxes(), &chart_.Tools().ToolLabel());
}
