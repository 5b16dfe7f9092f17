// Which part of the plot a draw must paint again. After a live tick only a few points at the end
// of some series change; the rest of the picture is what the last draw left in the paint buffer.
#include <algorithm>
#include <cmath>
#include <span>

#include "plot/plotprivate.h"
#include "plot/qvaxis.h"
#include "plot/qvcandleseries.h"
#include "plot/qvseries.h"

namespace {

// Rows above and below a pane that a changed series may paint into: half of a custom label
// drawn at the pane's edge.
constexpr int LabelOverhang = 16;
// Pixels a point's drawing may reach beyond its pen: rounding between the axis scale and the
// drawing, and one pixel column of a thinned-out line.
constexpr int SidewaysSlack = 3;

// How far the drawing of one point reaches to either side of its x pixel.
int SidewaysReach(const TQVSeries& series) {
    if (const auto* candles = qobject_cast<const TQVCandleSeries*>(&series)) {
        return candles->CandleWidth() / 2 +
               std::max(candles->CandlePenWidth(), candles->HighLowPenWidth()) + SidewaysSlack;
    }
    return series.Pen().Width + SidewaysSlack;
}

// The number of leading values the two lists share.
int FirstDifference(std::span<const double> before, std::span<const double> after) {
    const auto [left, right] =
        std::mismatch(before.begin(), before.end(), after.begin(), after.end());
    return static_cast<int>(left - before.begin());
}

}  // namespace

bool TQVPlotPrivate::MayDrawPartially() const {
    if (fullDrawNeeded || drawnLayout.Empty() || !SurfaceBuffersValid()) {
        return false;
    }
    // A new or removed point of the series that labels an axis may move every label.
    for (const TQVAxis* axis : Axes()) {
        const TQVSeries* source = LabelSource(*axis);
        if (source != nullptr && source->Count() != source->drawnCount_) {
            return false;
        }
    }
    return true;
}

QRegion TQVPlotPrivate::Damage(const SurfaceLayout& layout) const {
    const QSize size = SurfaceSize();
    QRegion damage;
    // A pane whose value range moved: all of it, with the value labels beside it. Its series
    // need no closer look.
    QList<QRect> wholePanes;
    for (int i = 0; i < layout.panes.size(); ++i) {
        if (layout.valueRanges[i] != drawnLayout.valueRanges[i]) {
            const QRect pane = layout.panes[i];
            wholePanes.append(pane);
            damage += QRect(QPoint(0, pane.top() - LabelOverhang),
                            QPoint(size.width() - 1, pane.bottom() + LabelOverhang));
        }
    }
    for (const TQVSeries* s : series) {
        const TQVAxis* axis = s->VerticalAxis();
        if (axis != nullptr && wholePanes.contains(axis->PaneRect())) {
            continue;
        }
        const int from = FirstRedrawnPoint(*s);
        if (from == TQVSeries::NoChange || !s->Visible()) {
            continue;
        }
        // The segment into the first changed point, its candle or bar, and everything to the
        // right of it: later points, projections and the labels beside the pane. Points out of
        // order may lie anywhere.
        const auto x = s->XValues();
        int left = 0;
        if (from > 0 && static_cast<std::size_t>(from) <= x.size() && s->ascending_) {
            const double pixel = s->XToPixel(x[static_cast<std::size_t>(from) - 1]);
            left = std::max(0, static_cast<int>(std::floor(pixel)) - SidewaysReach(*s));
        }
        const QRect pane = s->VerticalAxis()->PaneRect();
        damage += QRect(QPoint(left, pane.top() - LabelOverhang),
                        QPoint(size.width() - 1, pane.bottom() + LabelOverhang));
    }
    // Relabelled axes: their labels and the ticks beside them, or the whole pane where the
    // ticks draw grid lines across it.
    for (const TQVAxis* axis : relabelledAxes) {
        if (axis == nullptr || !axis->IsVertical()) {
            continue;
        }
        const QRect pane = axis->PaneRect();
        const int line = axis->LinePixel();
        const bool wholePane = axis->GridVisible();
        const int left = wholePane || axis->OtherSide() ? 0 : line - SidewaysSlack;
        const int right = !wholePane && axis->OtherSide() ? line + SidewaysSlack : size.width() - 1;
        damage += QRect(QPoint(left, pane.top() - LabelOverhang),
                        QPoint(right, pane.bottom() + LabelOverhang));
    }
    return damage & SurfaceRect();
}

QRegion TQVPlotPrivate::ClippedDamage(const QRegion& damage) const {
    const auto area = [](const QRegion& region) {
        qint64 pixels = 0;
        for (const QRect& rect : region) {
            pixels += static_cast<qint64>(rect.width()) * rect.height();
        }
        return pixels;
    };
    const qint64 damaged = area(damage);
    if (damaged * 2 > area(SurfaceRect())) {
        return SurfaceRect();
    }
    const QRect bounds = damage.boundingRect();
    return damaged * 4 > area(bounds) * 3 ? QRegion(bounds) : damage;
}

int TQVPlotPrivate::FirstRedrawnPoint(const TQVSeries& series) const {
    if (series.changedFrom_ == TQVSeries::NoChange || !series.Writable() || series.hasOhlc_) {
        return series.changedFrom_;
    }
    // A computation that writes its line anew (after clearing it) mostly rewrites the same
    // values, or values that stay on their pixel rows.
    const std::span<const double> x = series.x_;
    const std::span<const double> y = series.y_;
    const int same =
        std::min(FirstDifference(series.drawnX_, x), FirstMovedValue(series, x, series.drawnY_, y));
    const bool sameCount = series.drawnX_.size() == x.size() && series.drawnY_.size() == y.size();
    return sameCount && same == static_cast<int>(x.size()) ? TQVSeries::NoChange : same;
}

bool TQVPlotPrivate::LabelsChangedOutside(const QRegion& damage) const {
    // The boxes of the labels painted in only one of the two draws.
    QRegion changed;
    for (const PaintedLabel& label : paintedLabels) {
        if (!lastPaintedLabels.contains(label)) {
            changed += label.box;
        }
    }
    for (const PaintedLabel& label : lastPaintedLabels) {
        if (!paintedLabels.contains(label)) {
            changed += label.box;
        }
    }
    return !((changed & SurfaceRect()) - damage).isEmpty();
}
