/*
 * Each host callback is answered by recording into public fields: points and smoothing lines are
 * stored, counters tick for beeps, repaints, before-draw installs and recalculation requests, and
 * the axis calls update the range, format and labels. A caller runs the analysis and then reads
 * the fields; only the clear calls empty anything, and the counters are never reset.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/qvfunction.h"
#include "analysis/qvfunctioncyclesarray.h"

namespace qv {

// A host without a chart: keeps the output, the smoothing line and the axis settings in memory
// and counts beeps and recalculation requests. Used where analysis runs headless (the
// command-line analyser, tests, benchmarks).
class CollectingHost : public FunctionHost, public SmoothLineHost {
  public:
    // One AddAxisLabel call, kept in call order.
    struct Label {
        double value;
        Rgb color;
        bool bold;
    };

    std::vector<double> x, y;              // the output series
    std::vector<double> smoothX, smoothY;  // the smoothing line
    bool smoothAttached = false;
    // SetAxisRange sets it and turns axisAutomatic off; SetAxisAutomatic(true) empties it, while
    // SetAxisAutomatic(false) leaves it as it was.
    std::optional<std::pair<double, double>> axisRange;  // set while the axis is fixed
    bool axisAutomatic = true;
    std::string axisFormat;
    std::vector<Label> labels;
    std::optional<std::pair<Rgb, int>> outputPen;
    // One entry per ShowError call, the text copied so it outlives the caller's view.
    std::vector<std::string> errors;
    int beeps = 0;
    int recalculationRequests = 0;
    int beforeDrawInstalls = 0;
    int repaints = 0;
    // Rises on BeginUpdate and falls on EndUpdate with no floor, so a balanced run ends at 0.
    int updateDepth = 0;

    void ClearOutput() override {
        x.clear();
        y.clear();
    }
    void BeginUpdate() override { ++updateDepth; }
    void EndUpdate() override { --updateDepth; }
    void Repaint() override { ++repaints; }
    void AppendPoint(double px, double py) override {
        x.push_back(px);
        y.push_back(py);
    }
    // The two spans are copied separately, so spans of unequal length leave x and y with different
    // sizes.
    void AssignPoints(std::span<const double> px, std::span<const double> py) override {
        x.assign(px.begin(), px.end());
        y.assign(py.begin(), py.end());
    }
    void SetOutputPen(Rgb color, int width) override { outputPen = {color, width}; }
    void InstallBeforeDraw() override { ++beforeDrawInstalls; }
    void SetAxisRange(double minimum, double maximum) override {
        axisRange = {minimum, maximum};
        axisAutomatic = false;
    }
    void SetAxisAutomatic(bool automatic) override {
        axisAutomatic = automatic;
        if (automatic) {
            axisRange.reset();
        }
    }
    void SetAxisFormat(std::string_view format) override { axisFormat = format; }
    void ClearAxisLabels() override { labels.clear(); }
    void AddAxisLabel(double value, Rgb color, bool bold) override {
        labels.push_back({value, color, bold});
    }
    void Beep() override { ++beeps; }
    void ShowError(std::string_view text) override { errors.emplace_back(text); }
    void RequestRecalculation() override { ++recalculationRequests; }

    void AttachSmoothLine() override { smoothAttached = true; }
    // Empties the points only; smoothAttached keeps its value.
    void ClearSmoothLine() override {
        smoothX.clear();
        smoothY.clear();
    }
    void AssignSmoothLine(std::span<const double> px, std::span<const double> py) override {
        smoothX.assign(px.begin(), px.end());
        smoothY.assign(py.begin(), py.end());
    }
};

}  // namespace qv
