/*
 * Holds one axis's settings and passes each change to the plot. Most setters go through Update,
 * which ignores a value equal to the stored one. Otherwise it calls GeometryChanged, or Changed
 * for settings passed with false. SetMinMax and the custom labels report their own changes.
 * Getters of computed state call EnsureGeometry first, so paneRect_, scale_ and the limits are up
 * to date for the current settings.
 */
#include "plot/qvaxis.h"

#include <algorithm>
#include <cmath>

#include "plot/formatfloat.h"
#include "plot/plotprivate.h"
#include "plot/qvplot.h"
#include "plot/qvseries.h"

TQVAxis::TQVAxis(TQVPlotPrivate& plot, Qt::Orientation orientation, int id)
    : QObject(&plot.plot), d_(plot), orientation_(orientation), id_(id) {}

TQVAxis::~TQVAxis() = default;

TQVPlot& TQVAxis::Plot() const {
    return d_.plot;
}

void TQVAxis::Changed(bool geometry) {
    if (geometry) {
        d_.GeometryChanged();
    } else {
        d_.Changed();
    }
}

void TQVAxis::StoreRange(double first, double second) {
    // Non-finite limits are ignored and the previous range is kept.
    if (!std::isfinite(first) || !std::isfinite(second)) {
        return;
    }
    double lo = std::min(first, second);
    double hi = std::max(first, second);
    // A range narrower than the span is widened by the whole span; for example, 5 and 5 with span
    // 1e-4 give 4.99995 .. 5.00005. A range exactly as wide as the span is left unchanged.
    if (hi - lo < minimumSpan_) {
        lo -= minimumSpan_ / 2;
        hi += minimumSpan_ / 2;
    }
    minimum_ = lo;
    maximum_ = hi;
}

double TQVAxis::Minimum() const {
    d_.EnsureGeometry();
    return minimum_;
}

double TQVAxis::Maximum() const {
    d_.EnsureGeometry();
    return maximum_;
}

void TQVAxis::SetMinMax(double first, double second) {
    // The old state is saved before StoreRange so the new limits can be compared with it.
    // Non-finite limits still switch Automatic off.
    const bool wasAutomatic = automatic_;
    const double minimum = minimum_;
    const double maximum = maximum_;
    automatic_ = false;
    StoreRange(first, second);
    // Limits set again to what they were change nothing on the chart and draw nothing. New
    // limits are drawn in full, or in their pane alone when nothing else moves.
    if (wasAutomatic) {
        Changed();
    } else if (minimum != minimum_ || maximum != maximum_) {
        d_.ContentChanged();
    }
}

void TQVAxis::SetAutomatic(bool automatic) {
    Update(automatic_, automatic);
}

void TQVAxis::SetMinimumSpan(double span) {
    // A non-finite span brings back the default; a negative span becomes 0.
    Update(minimumSpan_, std::isfinite(span) ? std::max(span, 0.0) : DefaultMinimumSpan);
}

void TQVAxis::SetStartPercent(double percent) {
    Update(startPercent_, std::clamp(percent, 0.0, 100.0));
}

void TQVAxis::SetEndPercent(double percent) {
    Update(endPercent_, std::clamp(percent, 0.0, 100.0));
}

void TQVAxis::SetPositionPercent(double percent) {
    Update(positionPercent_, std::clamp(percent, 0.0, 100.0));
}

void TQVAxis::SetPositionOffset(int pixels) {
    Update(positionOffset_, pixels);
}

void TQVAxis::SetOtherSide(bool otherSide) {
    Update(otherSide_, otherSide);
}

void TQVAxis::SetMinimumOffset(int pixels) {
    Update(minimumOffset_, std::max(pixels, 0));
}

void TQVAxis::SetMaximumOffset(int pixels) {
    Update(maximumOffset_, std::max(pixels, 0));
}

void TQVAxis::SetVisible(bool visible) {
    Update(visible_, visible);
}

void TQVAxis::SetGridVisible(bool visible) {
    // Passing false calls d_.Changed() instead of d_.GeometryChanged(); grid visibility, line
    // width and labels-inside use this.
    Update(gridVisible_, visible, false);
}

void TQVAxis::SetLineWidth(int width) {
    Update(lineWidth_, std::max(width, 0), false);
}

void TQVAxis::SetLabelStyle(TQVLabelStyle style) {
    Update(labelStyle_, style);
}

TQVSeries* TQVAxis::LabelSeries() const {
    return labelSeries_;
}

void TQVAxis::SetLabelSeries(TQVSeries* series) {
    Update(labelSeries_, series);
}

void TQVAxis::SetLabelsInside(bool inside) {
    Update(labelsInside_, inside, false);
}

void TQVAxis::SetLabelWidth(int pixels) {
    Update(labelWidth_, std::max(pixels, 0));
}

void TQVAxis::SetValueFormat(const QString& pattern) {
    Update(valueFormat_, pattern);
}

QString TQVAxis::FormatValue(double value) const {
    return FormatFloat(valueFormat_, value);
}

void TQVAxis::AddCustomLabel(const TQVAxisLabel& label) {
    // Adding notifies the plot every time, even for a duplicate label. Clearing notifies only when
    // there was something to remove.
    customLabels_.append(label);
    d_.AxisLabelsChanged(*this);
}

void TQVAxis::ClearCustomLabels() {
    if (customLabels_.isEmpty()) {
        return;
    }
    customLabels_.clear();
    d_.AxisLabelsChanged(*this);
}

double TQVAxis::ValueToPixel(double value) const {
    d_.EnsureGeometry();
    return scale_.ToPixel(value);
}

double TQVAxis::PixelToValue(double pixel) const {
    d_.EnsureGeometry();
    return scale_.ToValue(pixel);
}

QRect TQVAxis::PaneRect() const {
    d_.EnsureGeometry();
    return paneRect_;
}

int TQVAxis::StartPixel() const {
    const QRect pane = PaneRect();
    return IsVertical() ? pane.top() : pane.left();
}

int TQVAxis::EndPixel() const {
    const QRect pane = PaneRect();
    return IsVertical() ? pane.bottom() : pane.right();
}

int TQVAxis::LinePixel() const {
    const QRect pane = PaneRect();
    // A right-side line moves left by the offset from the pane's right column, and a left-side
    // line moves right from its left column; for example, right column 800 with offset 5 gives
    // 795.
    if (IsVertical()) {
        return otherSide_ ? pane.left() + positionOffset_ : pane.right() - positionOffset_;
    }
    if (IsCustom()) {
        // A custom horizontal axis is placed by percentage of the plot area, not by its pane's
        // bottom.
        return PercentRow(d_.plotArea, positionPercent_);
    }
    return pane.bottom() - positionOffset_;
}
