/*
 * A TQVSeries holds its points in its own columns or reads them from a view. Every change passes
 * through PointsChanged, which keeps the lowest changed index in changedFrom_. Inside a
 * BeginUpdate/EndUpdate bracket it only sets a flag; outside one it notifies the plot and emits
 * DataChanged. FlushContainer copies the own points into the attached drawing once they are stale.
 * Drawn snapshots what was drawn and resets the change marker; both are private, for the plot's
 * private class.
 */
#include "plot/qvseries.h"

#include <algorithm>
#include <cmath>

#include "plot/plotprivate.h"
#include "plot/qvaxis.h"
#include "plot/qvplot.h"

TQVSeries::TQVSeries(TQVPlot& plot, bool hasOhlc)
    : QObject(&plot), d_(TQVPlotPrivate::Of(plot)), hasOhlc_(hasOhlc) {
    d_.RegisterSeries(*this);
}

TQVSeries::~TQVSeries() {
    d_.UnregisterSeries(*this);
}

TQVPlot& TQVSeries::Plot() const {
    return d_.plot;
}

// The plottable is stored before BindSeries and ApplySeriesAppearance run, since both receive the
// series itself.
void TQVSeries::AttachPlottable(QCPAbstractPlottable* plottable) {
    plottable_ = plottable;
    d_.BindSeries(*this);
    d_.ApplySeriesAppearance(*this);
}

void TQVSeries::SetView(TQVPointView* view) {
    // Signals from the previous view are cut, so it can no longer start brackets or report changes
    // here.
    if (view_) {
        disconnect(view_, nullptr, this, nullptr);
    }
    // The own columns are emptied and their memory released. While a view is set, the writing
    // members refuse to fill them. With nullptr, the series starts empty.
    for (auto* column : {&x_, &y_, &open_, &high_, &low_}) {
        column->clear();
        column->shrink_to_fit();
    }
    labels_.clear();
    labels_.shrink_to_fit();
    ascending_ = true;
    view_ = view;
    if (view != nullptr) {
        connect(view, &TQVPointView::UpdateBegun, this, &TQVSeries::BeginUpdate);
        connect(view, &TQVPointView::UpdateEnded, this, &TQVSeries::EndUpdate);
        connect(view, &TQVPointView::Changed, this, &TQVSeries::PointsChanged);
        connect(view, &TQVPointView::RepaintRequested, this, &TQVSeries::Repaint);
        // view_ is a QPointer and already reads null after destruction; ForgetView only announces
        // that every point changed.
        connect(view, &QObject::destroyed, this, &TQVSeries::ForgetView);
    }
    PointsChanged(0);
}

void TQVSeries::ForgetView() {
    view_ = nullptr;
    PointsChanged(0);
}

// A series without candles answers with its y values, giving open = high = low = close.
std::span<const double> TQVSeries::OpenValues() const {
    if (!hasOhlc_) {
        return YValues();
    }
    return view_ ? view_->OpenValues() : std::span<const double>(open_);
}

std::span<const double> TQVSeries::HighValues() const {
    if (!hasOhlc_) {
        return YValues();
    }
    return view_ ? view_->HighValues() : std::span<const double>(high_);
}

std::span<const double> TQVSeries::LowValues() const {
    if (!hasOhlc_) {
        return YValues();
    }
    return view_ ? view_->LowValues() : std::span<const double>(low_);
}

// On a viewed series Clear does nothing. ascending_ is reset because an empty list is in order.
void TQVSeries::Clear() {
    if (!Writable()) {
        return;
    }
    x_.clear();
    y_.clear();
    open_.clear();
    high_.clear();
    low_.clear();
    labels_.clear();
    ascending_ = true;
    PointsChanged(0);
}

void TQVSeries::BeginUpdate() {
    ++updateDepth_;
}

// Only the outermost EndUpdate with a change inside acts. Begin, Begin, AddXY, End leaves depth 1
// and does nothing; the next End flushes once and emits one DataChanged. The container is filled
// before ContentChanged.
void TQVSeries::EndUpdate() {
    if (updateDepth_ == 0) {
        return;  // unbalanced: nothing to end
    }
    if (--updateDepth_ > 0 || !changed_) {
        return;
    }
    changed_ = false;
    FlushContainer();
    d_.ContentChanged();
    emit DataChanged();
}

void TQVSeries::Repaint() {
    d_.RequestReplot();
}

// changedFrom_ keeps the lowest index since the last draw. NoChange is the int maximum, so SetY(7)
// then SetY(3) leaves 3. A negative index counts as 0. Outside a bracket the container stays stale
// until the next flush.
void TQVSeries::PointsChanged(int firstIndex) {
    containerStale_ = true;
    changedFrom_ = std::min(changedFrom_, std::max(firstIndex, 0));
    if (updateDepth_ > 0) {
        changed_ = true;
        return;
    }
    d_.ContentChanged();
    emit DataChanged();
}

// changedFrom_ starts at 0, so the first Drawn after construction takes the snapshot.
void TQVSeries::Drawn() {
    // Own points are kept as drawn, to find at the next draw where they moved on the screen.
    if (changedFrom_ != NoChange && Writable() && !hasOhlc_) {
        drawnX_ = x_;
        drawnY_ = y_;
    }
    changedFrom_ = NoChange;
    drawnCount_ = Count();
}

// containerStale_ is cleared before filling. With no plottable attached yet the flag stays set, so
// the first flush after attaching still fills.
void TQVSeries::FlushContainer() {
    // A viewed series is drawn from its view.
    if (!containerStale_ || plottable_ == nullptr || view_) {
        return;
    }
    containerStale_ = false;
    ++containerFills_;
    d_.FillContainer(*this);
}

int TQVSeries::AddXY(double x, double y, const QString& label) {
    if (!Writable()) {
        return -1;
    }
    // An x equal to the last keeps the order (1, 2, 2 stays ascending); 1, 3, 2 does not.
    if (!x_.empty() && x < x_.back()) {
        ascending_ = false;
    }
    x_.push_back(x);
    y_.push_back(y);
    // Candle columns copy y, so open = high = low = close for such a point.
    if (hasOhlc_) {
        open_.push_back(y);
        high_.push_back(y);
        low_.push_back(y);
    }
    labels_.push_back(label);
    PointsChanged(Count() - 1);
    return Count() - 1;
}

int TQVSeries::AddOhlc(double x, const TQVOhlc& values, const QString& label) {
    // A series without candles keeps only the close. A viewed series goes through AddXY, which
    // returns -1.
    if (!hasOhlc_ || !Writable()) {
        return AddXY(x, values.Close, label);
    }
    if (!x_.empty() && x < x_.back()) {
        ascending_ = false;
    }
    x_.push_back(x);
    y_.push_back(values.Close);
    open_.push_back(values.Open);
    high_.push_back(values.High);
    low_.push_back(values.Low);
    labels_.push_back(label);
    PointsChanged(Count() - 1);
    return Count() - 1;
}

void TQVSeries::AssignPoints(std::span<const double> x, std::span<const double> y) {
    if (!Writable()) {
        return;
    }
    // The shorter span sets the count: 5 x values with 3 y values give 3 points.
    const std::size_t n = std::min(x.size(), y.size());
    x_.assign(x.begin(), x.begin() + n);
    y_.assign(y.begin(), y.begin() + n);
    if (hasOhlc_) {
        open_ = y_;
        high_ = y_;
        low_ = y_;
    }
    labels_.assign(n, QString());
    ascending_ = std::is_sorted(x_.begin(), x_.end());
    // Every point may be new: the draw compares them with the points it drew last.
    PointsChanged(0);
}

void TQVSeries::ReplaceTail(int dropped, int kept, std::span<const double> x,
                            std::span<const double> y) {
    // Example: Count 10, dropped 2, kept 5 keeps old indices 2 to 6. dropped 12 clamps to 10, and
    // then kept becomes 0.
    dropped = std::clamp(dropped, 0, Count());
    kept = std::clamp(kept, 0, Count() - dropped);
    const std::size_t added = std::min(x.size(), y.size());
    const auto begin = static_cast<std::ptrdiff_t>(dropped);
    const auto end = static_cast<std::ptrdiff_t>(dropped + kept);
    // The back part is erased first, so begin and end still point at the original positions when
    // the front is erased.
    const auto keep = [&](auto& column) {
        column.erase(column.begin() + end, column.end());
        column.erase(column.begin(), column.begin() + begin);
    };
    keep(x_);
    keep(y_);
    keep(labels_);
    x_.insert(x_.end(), x.begin(), x.begin() + static_cast<std::ptrdiff_t>(added));
    y_.insert(y_.end(), y.begin(), y.begin() + static_cast<std::ptrdiff_t>(added));
    // New points get empty labels.
    labels_.resize(x_.size());
    if (hasOhlc_) {
        for (auto* column : {&open_, &high_, &low_}) {
            keep(*column);
            column->insert(column->end(), y.begin(),
                           y.begin() + static_cast<std::ptrdiff_t>(added));
        }
    }
    // The kept points were in order or not before; only the new ones need a look.
    const auto from = ascending_ && kept > 0 ? x_.begin() + (kept - 1) : x_.begin();
    ascending_ = std::is_sorted(from, x_.end());
    // Points dropped at the front move every point; otherwise the kept ones stay.
    PointsChanged(dropped > 0 ? 0 : kept);
}

void TQVSeries::DeleteFirst(int count) {
    // count is capped at Count(), and zero or a negative count does nothing. Candle columns stay
    // empty on a series without candles and are skipped then. Dropping points from the front keeps
    // ascending_ true.
    count = std::min(count, Count());
    if (count <= 0 || !Writable()) {
        return;
    }
    for (auto* column : {&x_, &y_, &open_, &high_, &low_}) {
        if (!column->empty()) {
            column->erase(column->begin(), column->begin() + count);
        }
    }
    labels_.erase(labels_.begin(), labels_.begin() + count);
    PointsChanged(0);
}

// In an unsorted list the search is linear and the first exact match wins.
int TQVSeries::LocateX(double x) const {
    const auto xs = XValues();
    if (xs.empty()) {
        return -1;
    }
    if (!ascending_) {
        const auto found = std::find(xs.begin(), xs.end(), x);
        return found == xs.end() ? -1 : static_cast<int>(found - xs.begin());
    }
    // Bar positions are consecutive whole numbers: the offset from the first is the index.
    const double guess = x - xs.front();
    // Example: xs 10, 11, 12, 13 with x 12 gives guess 2, and xs[2] is 12. With gaps (10, 12, 13),
    // x 13 gives guess 3, which is out of range, so the binary search below finds index 2.
    if (guess >= 0 && guess < static_cast<double>(xs.size()) && guess == std::floor(guess) &&
        xs[static_cast<std::size_t>(guess)] == x) {
        return static_cast<int>(guess);
    }
    const auto found = std::lower_bound(xs.begin(), xs.end(), x);
    return found != xs.end() && *found == x ? static_cast<int>(found - xs.begin()) : -1;
}

int TQVSeries::NearestIndex(double x) const {
    const auto xs = XValues();
    if (xs.empty()) {
        return -1;
    }
    if (!ascending_) {
        // In an unsorted list, on equal distances the first such point wins.
        const auto nearest = std::min_element(xs.begin(), xs.end(), [x](double a, double b) {
            return std::fabs(a - x) < std::fabs(b - x);
        });
        return static_cast<int>(nearest - xs.begin());
    }
    const auto after = std::lower_bound(xs.begin(), xs.end(), x);
    if (after == xs.begin()) {
        return 0;
    }
    if (after == xs.end()) {
        return Count() - 1;
    }
    const auto before = after - 1;
    // A tie goes to the earlier point: with xs 1, 3 and x 2, index 0 is returned.
    return static_cast<int>((x - *before <= *after - x ? before : after) - xs.begin());
}

// Only y values count. Both bounds are inclusive, NaN and infinite values are skipped, and
// std::nullopt means no point qualified.
std::optional<std::pair<double, double>> TQVSeries::ValueRange(double xMinimum,
                                                               double xMaximum) const {
    const auto xs = XValues();
    const auto ys = YValues();
    std::optional<std::pair<double, double>> range;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (xs[i] < xMinimum || xs[i] > xMaximum || !std::isfinite(ys[i])) {
            continue;
        }
        if (!range) {
            range.emplace(ys[i], ys[i]);
        }
        range->first = std::min(range->first, ys[i]);
        range->second = std::max(range->second, ys[i]);
    }
    return range;
}

double TQVSeries::X(int index) const {
    return ValidIndex(index) ? XValues()[index] : 0;
}

double TQVSeries::Y(int index) const {
    return ValidIndex(index) ? YValues()[index] : 0;
}

QString TQVSeries::Label(int index) const {
    if (!ValidIndex(index)) {
        return {};
    }
    return view_ ? view_->Label(index) : labels_[index];
}

// An invalid index reads as all zeros.
TQVOhlc TQVSeries::Ohlc(int index) const {
    if (!ValidIndex(index)) {
        return {};
    }
    return {OpenValues()[index], HighValues()[index], LowValues()[index], YValues()[index]};
}

void TQVSeries::SetY(int index, double y) {
    if (!ValidIndex(index) || !Writable()) {
        return;
    }
    y_[index] = y;
    PointsChanged(index);
}

void TQVSeries::SetOhlc(int index, const TQVOhlc& values) {
    if (!ValidIndex(index) || !Writable()) {
        return;
    }
    y_[index] = values.Close;
    if (hasOhlc_) {
        open_[index] = values.Open;
        high_[index] = values.High;
        low_[index] = values.Low;
    }
    PointsChanged(index);
}

void TQVSeries::SetLabel(int index, const QString& label) {
    if (!ValidIndex(index) || !Writable()) {
        return;
    }
    labels_[index] = label;
    // Neither changedFrom_ nor DataChanged is touched.
    d_.Changed();  // a label shows only on the axis: the drawn values stay
}

TQVAxis* TQVSeries::HorizontalAxis() const {
    // A deleted custom axis reads null through the QPointer, and the standard axis takes its
    // place.
    return horizontalAxis_ ? horizontalAxis_.data() : d_.bottomAxis;
}

TQVAxis* TQVSeries::VerticalAxis() const {
    return verticalAxis_ ? verticalAxis_.data() : d_.rightAxis;
}

void TQVSeries::SetHorizontalAxis(TQVAxis* axis) {
    // An axis this plot does not own with that orientation is stored as nullptr, which selects the
    // standard axis.
    horizontalAxis_ = d_.Owns(axis, Qt::Horizontal) ? axis : nullptr;
    d_.BindSeries(*this);
    AxesChanged();
    d_.GeometryChanged();
}

void TQVSeries::SetVerticalAxis(TQVAxis* axis) {
    verticalAxis_ = d_.Owns(axis, Qt::Vertical) ? axis : nullptr;
    d_.BindSeries(*this);
    AxesChanged();
    d_.GeometryChanged();
}

double TQVSeries::XToPixel(double x) const {
    return HorizontalAxis()->ValueToPixel(x);
}

double TQVSeries::YToPixel(double y) const {
    return VerticalAxis()->ValueToPixel(y);
}

void TQVSeries::SetPen(const TQVPen& pen) {
    pen_ = pen;
    // A width of 0 or less becomes 1.
    pen_.Width = std::max(pen_.Width, 1);
    d_.ApplySeriesAppearance(*this);
    AppearanceChanged();
}

void TQVSeries::SetColor(const QColor& color) {
    TQVPen pen = pen_;
    pen.Color = color;
    SetPen(pen);
}

void TQVSeries::SetTitle(const QString& title) {
    // Only stored: no draw is requested.
    title_ = title;
}

void TQVSeries::SetVisible(bool visible) {
    if (visible_ == visible) {
        return;
    }
    visible_ = visible;
    d_.ApplySeriesAppearance(*this);
    // A hidden series can change the layout, so geometry is redone.
    d_.GeometryChanged();
}

void TQVSeries::SetFastDrawing(bool fast) {
    fastDrawing_ = fast;
    d_.ApplySeriesAppearance(*this);
    AppearanceChanged();
}

void TQVSeries::AppearanceChanged() {
    d_.Changed();
}

double TQVSeries::HitDistance(QPointF point) const {
    // Hidden, or with no drawing attached yet, the series reads as far away.
    if (!visible_ || plottable_ == nullptr) {
        return -1;
    }
    return d_.SeriesHitDistance(*this, point);
}

// The signal goes out before the subclass hook; After reverses the order, so hooks sit inside the
// signals.
void TQVSeriesDrawing::Before(TQVSeries& series, QPainter& painter) {
    emit series.BeforeDraw();
    series.PaintBefore(painter);
}

void TQVSeriesDrawing::After(TQVSeries& series, QPainter& painter) {
    series.PaintAfter(painter);
    emit series.AfterDraw();
}
