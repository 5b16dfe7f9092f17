// The chart model: the security a chart shows, the look of its price pane and its indicator
// records, and how they are written to and taken from a template.

#include "chart/chartmodel.h"

#include <algorithm>

#include "chart/qvcolor.h"
#include "chart/qvtemplate.h"

namespace {

// Sets field to value; true when it changed.
template <class T>
bool Change(T& field, const T& value) {
    // Lets the setters emit only on a real change; setting the same colour twice emits once.
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

}  // namespace

TQVChartModel::TQVChartModel(QObject* parent) : QObject(parent) {}

void TQVChartModel::SetSymbol(const QString& symbol) {
    // A new symbol drops the name and group that belonged to the old one.
    security_.symbol = symbol;
    security_.name.clear();
    security_.group.clear();
}

void TQVChartModel::SetSymbolEntry(const QString& name, const QString& group) {
    security_.name = name;
    security_.group = group;
}

void TQVChartModel::SetPriceStyle(int style) {
    // This setter, like the two visibility setters, stores the value without emitting a signal.
    look_.priceStyle = style;
}

void TQVChartModel::SetLineColor(const QColor& color) {
    if (Change(look_.lineColor, color)) {
        emit LinePenChanged();
    }
}

void TQVChartModel::SetLineWidth(int width) {
    if (Change(look_.lineWidth, width)) {
        emit LinePenChanged();
    }
}

void TQVChartModel::SetUpColor(const QColor& color) {
    if (Change(look_.upColor, color)) {
        emit CandleColorsChanged();
    }
}

void TQVChartModel::SetDownColor(const QColor& color) {
    if (Change(look_.downColor, color)) {
        emit CandleColorsChanged();
    }
}

void TQVChartModel::SetFourierVisible(bool visible) {
    look_.fourierVisible = visible;
}

void TQVChartModel::SetFourierColor(const QColor& color) {
    if (Change(look_.fourierColor, color)) {
        emit FourierPenChanged();
    }
}

void TQVChartModel::SetFourierWidth(int width) {
    if (Change(look_.fourierWidth, width)) {
        emit FourierPenChanged();
    }
}

void TQVChartModel::SetVolumeVisible(bool visible) {
    look_.volumeVisible = visible;
}

void TQVChartModel::SetVolumeColor(const QColor& color) {
    if (Change(look_.volumeColor, color)) {
        emit VolumeColorChanged();
    }
}

void TQVChartModel::SetView(const TQVChartView& view) {
    // Uses the defaulted member-wise equality of TQVChartView, so any field that differs counts as
    // a change.
    if (Change(view_, view)) {
        emit ViewChanged();
    }
}

void TQVChartModel::SetCrosshairShown(bool shown) {
    if (Change(tools_.crosshair, shown)) {
        emit ToolsChanged();
    }
}

void TQVChartModel::SetMagnifierShown(bool shown) {
    if (Change(tools_.magnifier, shown)) {
        emit ToolsChanged();
    }
}

void TQVChartModel::SetToolMode(TQVToolMode mode) {
    if (Change(tools_.mode, mode)) {
        emit ToolsChanged();
    }
}

void TQVChartModel::SetBackTestPosition(int position) {
    if (Change(backTestPosition_, position)) {
        emit BackTestPositionChanged(position);
    }
}

// Boxes come before overlays, the reverse of the chart window's indicator list. The pointers stay
// tied to the two lists.
QList<const TQVIndic*> TQVChartModel::RecordsInSavedOrder() const {
    QList<const TQVIndic*> records;
    for (int i = 0; i < boxes_.Count(); ++i) {
        records.append(&boxes_.Item(i));
    }
    for (int i = 0; i < overlays_.Count(); ++i) {
        records.append(&overlays_.Item(i));
    }
    return records;
}

void TQVChartModel::ApplyLook(const TQVTemplate& t) {
    SetPriceStyle(t.PriceStyle);
    SetLineColor(ToQColor(t.LineColor));
    // Widths below 1 are raised to 1; for example, a stored 0 becomes 1. Each setter emits only
    // for fields that actually change.
    SetLineWidth(std::max(1, t.LineWidth));
    SetUpColor(ToQColor(t.UpColor));
    SetDownColor(ToQColor(t.DownColor));
    SetFourierVisible(t.FourierVisible);
    SetFourierColor(ToQColor(t.FourierColor));
    SetFourierWidth(std::max(1, t.FourierWidth));
    SetVolumeVisible(t.VolumeVisible);
    SetVolumeColor(ToQColor(t.VolumeColor));
}

void TQVChartModel::WriteTemplate(TQVTemplate& t) const {
    // The style is narrowed to the template's single byte.
    t.PriceStyle = static_cast<std::uint8_t>(look_.priceStyle);
    t.LineColor = FromQColor(look_.lineColor);
    t.LineWidth = look_.lineWidth;
    t.UpColor = FromQColor(look_.upColor);
    t.DownColor = FromQColor(look_.downColor);
    t.FourierVisible = look_.fourierVisible;
    t.FourierColor = FromQColor(look_.fourierColor);
    t.FourierWidth = look_.fourierWidth;
    t.VolumeVisible = look_.volumeVisible;
    t.VolumeColor = FromQColor(look_.volumeColor);
    // The volume's pen follows the bar width; its template width stays 1.
    t.VolumeWidth = 1;
    // The list is cleared first, so afterwards it holds exactly one entry per box and overlay.
    t.Indicators.Clear();
    for (const TQVIndic* record : RecordsInSavedOrder()) {
        t.Indicators.Add() = record->Settings();
    }
}
