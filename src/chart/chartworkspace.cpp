// What a chart window is stored as when the program closes, and reopening it to that at the
// next start: its template before the history comes, its price style and view after.

#include <QScrollBar>

#include <algorithm>

#include "chart/qvchart.h"
#include "data/bardatetext.h"
#include "data/interfacedata.h"
#include "plot/qvseries.h"

namespace {

// Bar date-times read from their labels are exact to the second.
constexpr double kHalfSecond = 0.5 / 86400.0;

}  // namespace

TQVChartState TfrmChart::StoredState() const {
    if (held_ && symbol_.isEmpty() && sourceKind_ == held_->source) {
        return *held_;
    }
    TQVChartState state;
    state.source = sourceKind_;
    state.symbol = symbol_;
    state.group = securitySource_;
    state.interval = interval_;
    state.templateFile = templateFile_;
    if (restore_ && restore_->SameSecurity(state)) {
        // Its history has not been shown yet: the view it was to restore.
        TQVChartState pending = *restore_;
        pending.templateFile = templateFile_;
        return pending;
    }
    const TQVSeries* price = PriceSeries();
    const int n = price->Count();
    if (n == 0 || rebuildIndicators_) {
        return state;
    }
    state.priceStyle = view_.priceStyle;
    state.points = cmd_.scrollPoints->value();
    const QScrollBar* date = cmd_.scrollDate;
    state.atEnd = date->value() >= date->maximum();
    if (!state.atEnd) {
        const auto shown = BarDateTimeFromText(price->Label(std::clamp(date->value(), 0, n - 1)));
        if (shown) {
            state.lastShown = FromBarDateTime(*shown);
        } else {
            state.atEnd = true;
        }
    }
    return state;
}

void TfrmChart::PrepareRestore(const TQVChartState& state) {
    if (!state.templateFile.isEmpty()) {
        SelectTemplate(state.templateFile);
    }
    restore_ = state;
    restoreArmed_ = false;
}

void TfrmChart::RestoreView() {
    restoreArmed_ = true;
    TryRestoreView();
}

void TfrmChart::TryRestoreView() {
    if (!restore_ || !restoreArmed_) {
        return;
    }
    TQVChartState live;
    live.source = sourceKind_;
    live.symbol = symbol_;
    live.interval = interval_;
    if (!restore_->SameSecurity(live)) {
        // The user chose another security meanwhile.
        restore_.reset();
        return;
    }
    const TQVSeries* price = PriceSeries();
    if (IsBusy() || pendingEvent_ != TQVPendingEvent::None || resizePending_ ||
        rebuildIndicators_ || price->Count() == 0) {
        return;
    }
    const TQVChartState state = *restore_;
    restore_.reset();
    if (state.priceStyle >= 0 && state.priceStyle != view_.priceStyle) {
        SelectStyle(state.priceStyle);
    }
    const int n = price->Count();
    int last = n - 1;
    if (!state.atEnd && state.lastShown.isValid()) {
        // The last bar at or before the one shown; the first bar when all are later.
        const double wanted = ToBarDateTime(state.lastShown) + kHalfSecond;
        last = 0;
        for (int i = n - 1; i >= 0; --i) {
            const auto at = BarDateTimeFromText(price->Label(i));
            if (at && *at <= wanted) {
                last = i;
                break;
            }
        }
    }
    const QScrollBar* zoom = cmd_.scrollPoints;
    const int points = state.points > 0 ? std::clamp(state.points, zoom->minimum(), zoom->maximum())
                                        : zoom->value();
    ApplyView(last, points);
}

bool TfrmChart::SymbolListed(const QString& symbol) const {
    TQVSymbolEntry entry;
    return FindEntry(symbol, entry);
}

void TfrmChart::HoldState(const TQVChartState& state, const QString& reason) {
    held_ = state;
    titleText_ =
        state.symbol + QStringLiteral(" (") + IntervalName(state.interval) + QLatin1Char(')');
    captionText_ = titleText_;
    tabText_ =
        state.symbol + QStringLiteral(" (") + IntervalShortCode(state.interval) + QLatin1Char(')');
    UpdateCaptions();
    SetChartTitle(titleText_ + QStringLiteral(" - ") + reason);
    SetStatus(reason);
}

bool TfrmChart::IsLoading() const {
    return IsBusy() || pendingEvent_ == TQVPendingEvent::HistoryLoaded ||
           pendingEvent_ == TQVPendingEvent::BackTestLoaded;
}
