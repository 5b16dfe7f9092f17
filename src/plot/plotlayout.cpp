// The plot's geometry: automatic axis ranges, the plotting area framed by the title and the
// axis labels, the panes of the vertical axes and the scale of every axis.
#include <QFont>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <optional>

#include "plot/plotprivate.h"
#include "plot/qvaxis.h"
#include "plot/qvplot.h"
#include "plot/qvseries.h"

namespace {

constexpr int TitleGap = 4;          // below the title
constexpr int TickLength = 4;        // outside the axis line
constexpr int TickLabelPadding = 2;  // between a tick and its label
constexpr int LabelGap = 2;          // beyond the labels
constexpr int PointLabelGap = 12;    // between two point-text labels

using Extent = std::optional<std::pair<double, double>>;

Extent Merge(const Extent& a, const std::pair<double, double>& b) {
    return a ? std::pair{std::min(a->first, b.first), std::max(a->second, b.second)} : b;
}

// The x values of the shown series drawn against a horizontal axis.
Extent HorizontalExtent(const TQVAxis& axis, const QList<TQVSeries*>& series) {
    Extent extent;
    for (const TQVSeries* s : series) {
        if (s->Visible() && s->HorizontalAxis() == &axis && s->Count() > 0) {
            const auto x = s->XValues();
            const auto [first, last] = std::minmax_element(x.begin(), x.end());
            extent = Merge(extent, {*first, *last});
        }
    }
    return extent;
}

// The values of the shown series drawn against a vertical axis, within the range of their
// horizontal axis (fitted before, so reading it does not recurse).
Extent VerticalExtent(const TQVAxis& axis, const QList<TQVSeries*>& series) {
    Extent extent;
    for (const TQVSeries* s : series) {
        if (!s->Visible() || s->VerticalAxis() != &axis) {
            continue;
        }
        const TQVAxis* horizontal = s->HorizontalAxis();
        if (const Extent values = s->ValueRange(horizontal->Minimum(), horizontal->Maximum())) {
            extent = Merge(extent, *values);
        }
    }
    return extent;
}

}  // namespace

const TQVSeries* TQVPlotPrivate::LabelSource(const TQVAxis& axis) const {
    if (axis.labelSeries_ != nullptr) {
        return axis.labelSeries_;
    }
    for (const TQVSeries* s : series) {
        if (s->Visible() && s->HorizontalAxis() == &axis && s->Count() > 0 &&
            !s->Label(s->Count() - 1).isEmpty()) {
            return s;
        }
    }
    return nullptr;
}

int TQVPlotPrivate::TextWidth(const QFont& font, const QString& text) const {
    // Every layout measures the same few labels again; shaping them is what costs.
    constexpr qsizetype MaxRemembered = 4096;
    const std::pair<QFont, QString> key(font, text);
    const auto known = textWidths.constFind(key);
    if (known != textWidths.cend()) {
        return *known;
    }
    if (textWidths.size() >= MaxRemembered) {
        textWidths.clear();
    }
    const int width = QFontMetrics(font).horizontalAdvance(text);
    textWidths.insert(key, width);
    return width;
}

int TQVPlotPrivate::ReservedLabelWidth(const TQVAxis& axis) const {
    if (!axis.visible_) {
        return 0;
    }
    // Room for the custom labels even of an axis that writes no ticks (the last price sits on
    // such an axis and may have more digits than any tick).
    int widest = 0;
    for (const TQVAxisLabel& label : axis.customLabels_) {
        QFont font = plot.font();
        font.setBold(label.Bold);
        if (label.PointSize > 0) {
            font.setPointSize(label.PointSize);
        }
        widest = std::max(widest, TextWidth(font, label.Text) + 4);
    }
    if (axis.labelWidth_ > 0) {
        // An axis moved in from the edge writes its labels in the room it was moved by; a custom
        // label wider than that takes the rest beside it.
        const int custom = widest > 0 ? TickLength + TickLabelPadding + widest + LabelGap : 0;
        return std::max(axis.labelWidth_, custom - axis.positionOffset_);
    }
    if (axis.labelStyle_ != TQVLabelStyle::None) {
        const QFont font = plot.font();
        widest = std::max({widest, TextWidth(font, axis.FormatValue(axis.minimum_)),
                           TextWidth(font, axis.FormatValue(axis.maximum_))});
    }
    return widest > 0 ? TickLength + TickLabelPadding + widest + LabelGap : 0;
}

bool TQVPlotPrivate::LabelsOutgrewTheirRoom() const {
    // Only custom labels are set while drawing; the tick labels kept the room they were given.
    for (const TQVAxis* axis : Axes()) {
        if (axis->IsVertical() && !axis->customLabels_.isEmpty() &&
            ReservedLabelWidth(*axis) > (axis->otherSide_ ? reservedLeft : reservedRight)) {
            return true;
        }
    }
    return false;
}

void TQVPlotPrivate::EnsureGeometry() {
    const QSize size = SurfaceSize();
    if (!geometryStale && size == geometrySize) {
        return;
    }
    geometryStale = false;
    geometrySize = size;
    const QList<TQVAxis*> axes = Axes();

    // Horizontal ranges first: the vertical ones span the values within them.
    for (bool vertical : {false, true}) {
        for (TQVAxis* axis : axes) {
            if (!axis->automatic_ || axis->IsVertical() != vertical) {
                continue;
            }
            const Extent extent =
                vertical ? VerticalExtent(*axis, series) : HorizontalExtent(*axis, series);
            if (extent) {
                axis->StoreRange(extent->first, extent->second);
            }
        }
    }

    const QFontMetrics metrics(plot.font());
    TQVFrame frame;
    frame.widgetSize = size;
    frame.margins = margins;
    if (!title.isEmpty()) {
        QFont bold = plot.font();
        bold.setBold(true);
        frame.titleHeight = QFontMetrics(bold).height() + TitleGap;
    }
    for (const TQVAxis* axis : axes) {
        if (axis->IsVertical()) {
            int& side = axis->otherSide_ ? frame.leftLabelWidth : frame.rightLabelWidth;
            side = std::max(side, ReservedLabelWidth(*axis));
        }
    }
    if (bottomAxis->visible_ && bottomAxis->labelStyle_ != TQVLabelStyle::None) {
        const int height = TickLength + TickLabelPadding + metrics.height() + LabelGap;
        frame.bottomLabelHeight = height;
    }
    reservedLeft = frame.leftLabelWidth;
    reservedRight = frame.rightLabelWidth;
    plotArea = PlotAreaRect(frame);

    labelPane = nullptr;
    for (TQVAxis* axis : axes) {
        if (axis->IsVertical()) {
            axis->paneRect_ = PaneRect(plotArea, axis->startPercent_, axis->endPercent_);
            const QRect& pane = axis->paneRect_;
            axis->scale_ = TQVAxisScale(axis->minimum_, axis->maximum_, pane.bottom(), pane.top(),
                                        axis->minimumOffset_, axis->maximumOffset_);
            const bool lower = labelPane == nullptr ||
                               std::max(axis->startPercent_, axis->endPercent_) >=
                                   std::max(labelPane->startPercent_, labelPane->endPercent_);
            if (axis->visible_ && lower) {
                labelPane = axis;
            }
        } else {
            axis->paneRect_ = plotArea;
            axis->scale_ =
                TQVAxisScale(axis->minimum_, axis->maximum_, plotArea.left(), plotArea.right(),
                             axis->minimumOffset_, axis->maximumOffset_);
        }
    }
    if (labelPane == nullptr) {
        labelPane = rightAxis;
    }

    for (TQVAxis* axis : axes) {
        if (axis->IsVertical() || axis->labelStyle_ != TQVLabelStyle::PointText) {
            continue;
        }
        int widest = 0;
        if (const TQVSeries* source = LabelSource(*axis)) {
            const int first = std::max(source->LocateX(std::ceil(axis->minimum_)), 0);
            widest = std::max(TextWidth(plot.font(), source->Label(first)),
                              TextWidth(plot.font(), source->Label(source->Count() - 1)));
        }
        axis->labelStep_ = NiceLabelStep(axis->scale_.PixelsPerUnit(), widest + PointLabelGap);
    }
}
