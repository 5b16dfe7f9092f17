/*
 * Adapts an analysis function to the plot. The constructor builds the function through the
 * factory, handing it this object twice, and each host or canvas call the function makes is
 * forwarded to the output series, its vertical axis or its Smooth companion. Recompute feeds the
 * function the source series' x and y values, and PaintBefore lends the painter only while the
 * function's BeforeDraw runs, which is when DrawHorizontalLine can draw. Exceptions from the
 * function are logged as warnings and not passed on, so a failing function does not stop the chart
 * from drawing.
 */
#include "plot/analysiscalculation.h"

#include <QDebug>
#include <QPainter>
#include <exception>

#include "plot/qvaxis.h"

namespace {

QColor ToColor(qv::Rgb rgb) {
    return QColor(rgb.r, rgb.g, rgb.b);
}

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// output_ is declared before function_, so it is already bound when the factory receives this
// object.
TQVAnalysisCalculation::TQVAnalysisCalculation(TQVFunctionSeries& output,
                                               const TQVFunctionSeries::AnalysisFactory& factory)
    : output_(output), function_(factory(*this, *this)) {}

void TQVAnalysisCalculation::Recompute(const TQVSeries& source) {
    try {
        // Only std::exception is caught; after a throw the output keeps whatever points the
        // function had added before it.
        function_->Clear();
        function_->Recompute(qv::SourceValues{source.XValues(), source.YValues()});
    } catch (const std::exception& error) {
        qWarning().noquote() << "Chart function failed:" << error.what();
    }
}

void TQVAnalysisCalculation::PaintBefore(QPainter& painter) {
    // Only a function that called InstallBeforeDraw gets a BeforeDraw call at paint time.
    if (!beforeDraw_) {
        return;
    }
    // The catch below swallows the error, so painter_ is always reset afterwards and
    // DrawHorizontalLine does nothing outside this span.
    painter_ = &painter;
    try {
        function_->BeforeDraw(*this);
    } catch (const std::exception& error) {
        qWarning().noquote() << "Chart function failed to draw:" << error.what();
    }
    painter_ = nullptr;
}

void TQVAnalysisCalculation::ClearOutput() {
    output_.Clear();
}

void TQVAnalysisCalculation::BeginUpdate() {
    output_.BeginUpdate();
}

void TQVAnalysisCalculation::EndUpdate() {
    output_.EndUpdate();
}

void TQVAnalysisCalculation::Repaint() {
    output_.Repaint();
}

void TQVAnalysisCalculation::AppendPoint(double x, double y) {
    output_.AddXY(x, y);
}

void TQVAnalysisCalculation::AssignPoints(std::span<const double> x, std::span<const double> y) {
    output_.AssignPoints(x, y);
}

void TQVAnalysisCalculation::SetOutputPen(qv::Rgb color, int width) {
    // Starts from the output's current pen, so only its colour and width change and its other
    // settings are kept.
    TQVPen pen = output_.Pen();
    pen.Color = ToColor(color);
    pen.Width = width;
    output_.SetPen(pen);
}

void TQVAnalysisCalculation::SetAxisRange(double minimum, double maximum) {
    output_.VerticalAxis()->SetMinMax(minimum, maximum);
}

void TQVAnalysisCalculation::SetAxisAutomatic(bool automatic) {
    output_.VerticalAxis()->SetAutomatic(automatic);
}

void TQVAnalysisCalculation::SetAxisFormat(std::string_view format) {
    output_.VerticalAxis()->SetValueFormat(ToQString(format));
}

void TQVAnalysisCalculation::ClearAxisLabels() {
    output_.VerticalAxis()->ClearCustomLabels();
}

// The text uses the axis' current value format, so a SetAxisFormat call must come before
// AddAxisLabel for the label to show it.
void TQVAnalysisCalculation::AddAxisLabel(double value, qv::Rgb color, bool bold) {
    TQVAxis* axis = output_.VerticalAxis();
    TQVAxisLabel label;
    label.Value = value;
    label.Text = axis->FormatValue(value);
    label.TextColor = ToColor(color);
    label.Bold = bold;
    axis->AddCustomLabel(label);
}

void TQVAnalysisCalculation::Beep() {
    output_.PostBeep();
}

void TQVAnalysisCalculation::ShowError(std::string_view text) {
    output_.PostError(ToQString(text));
}

void TQVAnalysisCalculation::RequestRecalculation() {
    output_.RecalculationRequested();
}

std::size_t TQVAnalysisCalculation::OutputPointCount() const {
    return static_cast<std::size_t>(output_.Count());
}

double TQVAnalysisCalculation::AxisMinimum() const {
    return output_.VerticalAxis()->Minimum();
}

double TQVAnalysisCalculation::AxisMaximum() const {
    return output_.VerticalAxis()->Maximum();
}

// Without a lent painter the call is dropped. The line runs from the horizontal axis' start pixel
// to its end pixel on the row the vertical axis gives for value; flat caps keep it from running
// past those ends, and save/restore leave the painter's pen as it was.
void TQVAnalysisCalculation::DrawHorizontalLine(double value, qv::Rgb color, int width) {
    if (painter_ == nullptr) {
        return;
    }
    const TQVAxis* horizontal = output_.HorizontalAxis();
    const double y = output_.VerticalAxis()->ValueToPixel(value);
    painter_->save();
    painter_->setPen(QPen(ToColor(color), width, Qt::SolidLine, Qt::FlatCap));
    painter_->drawLine(QLineF(horizontal->StartPixel(), y, horizontal->EndPixel(), y));
    painter_->restore();
}

void TQVAnalysisCalculation::ClearSmoothLine() {
    // With no Smooth companion, clearing and assigning do nothing.
    if (TQVSeries* line = output_.Companion(TQVCompanion::Smooth)) {
        line->Clear();
    }
}

void TQVAnalysisCalculation::AssignSmoothLine(std::span<const double> x,
                                              std::span<const double> y) {
    if (TQVSeries* line = output_.Companion(TQVCompanion::Smooth)) {
        line->AssignPoints(x, y);
    }
}
