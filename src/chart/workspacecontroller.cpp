// What a chart window is stored as when the program closes, and reopening it to that at the
// next start: its template before the history comes, its indicators with the history, its
// price style, view and trend lines after.

#include "chart/workspacecontroller.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "chart/bartimeline.h"
#include "chart/chartmodel.h"
#include "chart/historycontroller.h"
#include "chart/qvchart.h"
#include "chart/stylecontroller.h"
#include "chart/templatescontroller.h"
#include "chart/toolscontroller.h"
#include "chart/trendlinecontroller.h"
#include "chart/viewcontroller.h"
#include "data/bardatetext.h"
#include "plot/qvcandleseries.h"
#include "plot/qvlineseries.h"
#include "plot/qvlinetool.h"
#include "plot/qvseries.h"

namespace {

// Bar date-times read from their labels are exact to the second.
constexpr double kHalfSecond = 0.5 / 86400.0;

// The date-times of the bars of series, read from their labels.
TQVBarTimeline TimelineOf(const TQVSeries& series) {
    // Bars whose label does not read back as a date-time are left out, so positions and times stay
    // paired but may have fewer entries than the series.
    std::vector<double> positions;
    std::vector<double> times;
    positions.reserve(static_cast<std::size_t>(series.Count()));
    times.reserve(static_cast<std::size_t>(series.Count()));
    for (int i = 0; i < series.Count(); ++i) {
        if (const auto time = BarDateTimeFromText(series.Label(i))) {
            positions.push_back(series.X(i));
            times.push_back(*time);
        }
    }
    return {std::move(positions), std::move(times)};
}

}  // namespace

TQVWorkspaceController::TQVWorkspaceController(TfrmChart& chart) : chart_(chart) {}

// Only the source, symbol and interval are set; every other field keeps its default, so this
// serves for comparing securities, not for storing.
TQVChartState TQVWorkspaceController::LiveSecurity() const {
    TQVChartState live;
    live.source = chart_.Model().Security().source;
    live.symbol = chart_.Model().Security().symbol;
    live.interval = chart_.Model().Security().interval;
    return live;
}

// A held state wins only while the window shows no symbol and still has the held source; once the
// user gives another source or symbol, the live chart is stored instead.
TQVChartState TQVWorkspaceController::StoredState() const {
    const std::optional<TQVChartState>& held = chart_.Model().HeldState();
    const std::optional<TQVChartState>& restore = chart_.Model().PendingRestore();
    if (held && chart_.Model().Security().symbol.isEmpty() &&
        chart_.Model().Security().source == held->source) {
        return *held;
    }
    TQVChartState state;
    const TQVSecurity& security = chart_.Model().Security();
    state.source = security.source;
    state.symbol = security.symbol;
    state.group = security.group;
    state.interval = security.interval;
    state.templateFile = chart_.Templates().TemplateFile();
    // A restore still waiting for this same security means its history has not been shown, so its
    // own view and lines are stored rather than the empty ones on screen.
    const bool pending = restore && restore->SameSecurity(state);
    // Until the history has built them, the indicators a reopened chart is to draw.
    if (!chart_.History().RebuildIndicators()) {
        state.indicators = StoredIndicators();
    } else if (pending) {
        state.indicators = restore->indicators;
    }
    if (pending) {
        // Its history has not been shown yet: the view and the lines it was to restore.
        state.priceStyle = restore->priceStyle;
        state.points = restore->points;
        state.atEnd = restore->atEnd;
        state.lastShown = restore->lastShown;
        state.trendLines = restore->trendLines;
        return state;
    }
    state.trendLines = StoredTrendLines();
    const TQVSeries* price = chart_.View().PriceSeries();
    const int n = price->Count();
    // With no bars or indicators still rebuilding, the price style, points and position keep their
    // defaults.
    if (n == 0 || chart_.History().RebuildIndicators()) {
        return state;
    }
    const TQVChartView& view = chart_.Model().View();
    state.priceStyle = chart_.Model().Look().priceStyle;
    state.points = view.points;
    state.atEnd = view.atEnd;
    if (!state.atEnd) {
        // lastShown is clamped into the bars, so a view index of 150 on a 100-bar series reads bar
        // 99's label.
        const auto shown = BarDateTimeFromText(price->Label(std::clamp(view.lastShown, 0, n - 1)));
        if (shown) {
            state.lastShown = FromBarDateTime(*shown);
        } else {
            // A label that does not read as a date-time cannot be stored as a position, so the
            // view is stored as ending at the last bar.
            state.atEnd = true;
        }
    }
    return state;
}

void TQVWorkspaceController::PrepareRestore(const TQVChartState& state) {
    if (!state.templateFile.isEmpty()) {
        chart_.Templates().SelectTemplate(state.templateFile);
    }
    // The state waits in the model disarmed; RestoreView arms it, so a history arriving before
    // then does not apply it early.
    chart_.Model().PendingRestore() = state;
    restoreArmed_ = false;
}

void TQVWorkspaceController::RestoreView() {
    // Arming first lets TryRestoreView apply at once when the history is already in, or on a later
    // call when it is not.
    restoreArmed_ = true;
    TryRestoreView();
}

void TQVWorkspaceController::TryRestoreView() {
    std::optional<TQVChartState>& restore = chart_.Model().PendingRestore();
    // Returns without clearing when nothing is pending or not armed, and below also while the
    // history is unsettled or has no bars, so a later call can still apply it.
    if (!restore || !restoreArmed_) {
        return;
    }
    if (!restore->SameSecurity(LiveSecurity())) {
        // The user chose another security meanwhile.
        restore.reset();
        return;
    }
    const TQVSeries* price = chart_.View().PriceSeries();
    if (!chart_.History().Settled() || price->Count() == 0) {
        return;
    }
    // Copied before the reset, which empties the optional; clearing it means the view is applied
    // once only.
    const TQVChartState state = *restore;
    restore.reset();
    // A negative style keeps the current one.
    if (state.priceStyle >= 0 && state.priceStyle != chart_.Model().Look().priceStyle) {
        chart_.Style().SelectStyle(state.priceStyle);
    }
    const int n = price->Count();
    int last = n - 1;
    if (!state.atEnd && state.lastShown.isValid()) {
        // The last bar at or before the one shown; the first bar when all are later.
        const double wanted = ToBarDateTime(state.lastShown) + kHalfSecond;
        last = 0;
        // Searches from the newest bar back: with bars at 10:00, 11:00 and 12:00 and 11:30 wanted,
        // it stops at the 11:00 bar (index 1); with every bar later, last stays 0.
        for (int i = n - 1; i >= 0; --i) {
            const auto at = BarDateTimeFromText(price->Label(i));
            if (at && *at <= wanted) {
                last = i;
                break;
            }
        }
    }
    // Non-positive stored points keep the current bar count.
    chart_.View().ApplyView(last, state.points);
    RestoreTrendLines(state.trendLines);
}

std::vector<TQVStoredIndicator> TQVWorkspaceController::StoredIndicators() const {
    std::vector<TQVStoredIndicator> stored;
    for (const TQVIndic* record : chart_.Model().RecordsInSavedOrder()) {
        // The second field is the hidden flag, the inverse of Visible.
        stored.push_back({record->Settings(), !record->Visible()});
    }
    return stored;
}

std::optional<std::vector<TQVStoredIndicator>> TQVWorkspaceController::TakeRestoredIndicators() {
    std::optional<TQVChartState>& restore = chart_.Model().PendingRestore();
    if (!restore || !restore->SameSecurity(LiveSecurity())) {
        return std::nullopt;
    }
    // std::exchange leaves nullopt behind, so the indicators are handed out once and a second call
    // yields nothing.
    return std::exchange(restore->indicators, std::nullopt);
}

std::vector<TQVStoredTrendLine> TQVWorkspaceController::StoredTrendLines() const {
    std::vector<TQVStoredTrendLine> stored;
    // Times come from the candle series even when the closing line draws; both share the x
    // positions of the bars.
    const TQVBarTimeline timeline = TimelineOf(*chart_.ChartSeries().candle);
    for (const TQVLineTool* tool : chart_.Tools().TrendLines().Lines()) {
        // The pane by its place: the price, or the box among the boxes as they are stored.
        int pane = -1;
        if (tool->Series() == chart_.ChartSeries().candle ||
            tool->Series() == chart_.ChartSeries().line) {
            pane = 0;
        }
        for (int i = 0; i < chart_.Model().Boxes().Count() && pane < 0; ++i) {
            if (chart_.Model().Boxes().Item(i).Series() == tool->Series()) {
                pane = i + 1;
            }
        }
        for (const TQVTrendLine& line : tool->Lines()) {
            const auto start = timeline.TimeAt(line.X0);
            const auto end = timeline.TimeAt(line.X1);
            // A line is also skipped when either end's x has no bar time on the timeline.
            if (pane < 0 || !start || !end) {
                continue;
            }
            stored.push_back({pane, FromQColor(tool->Pen().Color), tool->Pen().Width,
                              FromBarDateTime(*start), line.Y0, FromBarDateTime(*end), line.Y1});
        }
    }
    return stored;
}

void TQVWorkspaceController::RestoreTrendLines(const std::vector<TQVStoredTrendLine>& lines) {
    const TQVBarTimeline timeline = TimelineOf(*chart_.ChartSeries().candle);
    for (const TQVStoredTrendLine& stored : lines) {
        // Pane 0 goes to whichever price series draws now; a pane beyond the boxes leaves series
        // null and the line is skipped.
        TQVSeries* series = stored.pane == 0 ? chart_.View().PriceSeries() : nullptr;
        if (stored.pane > 0 && stored.pane <= chart_.Model().Boxes().Count()) {
            series = chart_.Model().Boxes().Item(stored.pane - 1).Series();
        }
        // Stored times are turned back into bar positions; an end that the timeline cannot place
        // drops the line.
        const auto start = timeline.PositionAt(ToBarDateTime(stored.start));
        const auto end = timeline.PositionAt(ToBarDateTime(stored.end));
        if (series == nullptr || !start || !end) {
            continue;
        }
        TQVLineTool* tool = chart_.Tools().TrendLines().NewLine(series);
        // Only the colour and width are stored, so every restored line is drawn solid.
        tool->SetPen({ToQColor(stored.color), stored.width, Qt::SolidLine});
        tool->AddLine({*start, stored.startValue, *end, stored.endValue});
    }
}

void TQVWorkspaceController::HoldState(const TQVChartState& state, const QString& reason) {
    chart_.Model().HeldState() = state;
    // For a daily chart of symbol ABC the captions are "ABC (Daily)" and "ABC (D)", and the title
    // adds " - " and the reason.
    const QString title =
        state.symbol + QStringLiteral(" (") + IntervalName(state.interval) + QLatin1Char(')');
    chart_.Frame().SetCaptions(title, state.symbol + QStringLiteral(" (") +
                                          IntervalShortCode(state.interval) + QLatin1Char(')'));
    chart_.SetChartTitle(title + QStringLiteral(" - ") + reason);
    chart_.Frame().SetStatus(reason);
}

// Only the indicators are dropped; the view and trend lines still wait to be restored.
void TQVWorkspaceController::ForgetRestoredIndicators() {
    std::optional<TQVChartState>& restore = chart_.Model().PendingRestore();
    if (restore) {
        restore->indicators.reset();
    }
}
