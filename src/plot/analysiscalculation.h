#pragma once

#include <memory>

#include "analysis/qvfunction.h"
#include "analysis/qvfunctioncyclesarray.h"
#include "plot/functioncalculation.h"
#include "plot/qvfunctionseries.h"

// The host an analysis function draws through: its output series, the output's vertical axis,
// horizontal lines across the output's pane before the output draws, the smoothing line, and the
// platform services (through the series, deferred to the event loop). Internal to src/plot.
class TQVAnalysisCalculation : public TQVFunctionCalculation,
                               public qv::FunctionHost,
                               public qv::LineCanvas,
                               public qv::SmoothLineHost {
  public:
    TQVAnalysisCalculation(TQVFunctionSeries& output,
                           const TQVFunctionSeries::AnalysisFactory& factory);

    qv::TQVFunction& Function() const { return *function_; }

    void Recompute(const TQVSeries& source) override;
    void PaintBefore(QPainter& painter) override;

    // FunctionHost
    void ClearOutput() override;
    void BeginUpdate() override;
    void EndUpdate() override;
    void Repaint() override;
    void AppendPoint(double x, double y) override;
    void AssignPoints(std::span<const double> x, std::span<const double> y) override;
    void SetOutputPen(qv::Rgb color, int width) override;
    void InstallBeforeDraw() override { beforeDraw_ = true; }
    void SetAxisRange(double minimum, double maximum) override;
    void SetAxisAutomatic(bool automatic) override;
    void SetAxisFormat(std::string_view format) override;
    void ClearAxisLabels() override;
    void AddAxisLabel(double value, qv::Rgb color, bool bold) override;
    void Beep() override;
    void ShowError(std::string_view text) override;
    void RequestRecalculation() override;

    // LineCanvas
    std::size_t OutputPointCount() const override;
    double AxisMinimum() const override;
    double AxisMaximum() const override;
    void DrawHorizontalLine(double value, qv::Rgb color, int width) override;

    // SmoothLineHost: the Smooth companion is on the output's axes from the start.
    void AttachSmoothLine() override {}
    void ClearSmoothLine() override;
    void AssignSmoothLine(std::span<const double> x, std::span<const double> y) override;

  private:
    TQVFunctionSeries& output_;
    std::unique_ptr<qv::TQVFunction> function_;
    bool beforeDraw_ = false;
    QPainter* painter_ = nullptr;  // while BeforeDraw runs
};
