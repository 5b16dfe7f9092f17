#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace qv {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

namespace colors {
inline constexpr Rgb Black{0, 0, 0};
inline constexpr Rgb Grey{0x80, 0x80, 0x80};
inline constexpr Rgb Red{0xFF, 0, 0};
inline constexpr Rgb Green{0, 0x80, 0};
inline constexpr Rgb Blue{0, 0, 0xFF};
}  // namespace colors

// The series a function reads: bar positions and the values (closes of a price series).
struct SourceValues {
    std::span<const double> x;
    std::span<const double> values;
    std::size_t size() const { return x.size() < values.size() ? x.size() : values.size(); }
};

// What an analysis function needs from the chart that hosts it: its output series, the output's
// vertical axis and a few platform services. The chart binding implements it; tests and the
// command-line analyser record the calls.
class FunctionHost {
  public:
    virtual ~FunctionHost() = default;

    virtual void ClearOutput() = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual void Repaint() = 0;
    virtual void AppendPoint(double x, double y) = 0;
    // Replaces the whole output with x.size() points, marking the values modified.
    virtual void AssignPoints(std::span<const double> x, std::span<const double> y) = 0;
    virtual void SetOutputPen(Rgb color, int width) = 0;
    // Makes the chart call the function's BeforeDraw before the output series draws.
    virtual void InstallBeforeDraw() = 0;

    // The output's vertical axis. SetAxisRange fixes both limits and switches automatic off.
    virtual void SetAxisRange(double minimum, double maximum) = 0;
    virtual void SetAxisAutomatic(bool automatic) = 0;
    virtual void SetAxisFormat(std::string_view format) = 0;
    virtual void ClearAxisLabels() = 0;
    virtual void AddAxisLabel(double value, Rgb color, bool bold) = 0;

    virtual void Beep() = 0;
    virtual void ShowError(std::string_view text) = 0;  // modal error box with an OK button
    // A property changed: the host clears the output and calls Recompute again (a call made
    // while the function is busy is ignored by the function).
    virtual void RequestRecalculation() = 0;
};

// Drawing surface handed to BeforeDraw: the output's vertical axis and horizontal lines across
// the plot at an axis value.
class LineCanvas {
  public:
    virtual ~LineCanvas() = default;
    virtual std::size_t OutputPointCount() const = 0;
    virtual double AxisMinimum() const = 0;
    virtual double AxisMaximum() const = 0;
    virtual void DrawHorizontalLine(double value, Rgb color, int width) = 0;  // solid pen
};

// Base of every analysis function: a period, editor hints and one entry point, Recompute.
class TQVFunction {
  public:
    explicit TQVFunction(FunctionHost& host) : host_(host) {}
    virtual ~TQVFunction() = default;
    TQVFunction(const TQVFunction&) = delete;
    TQVFunction& operator=(const TQVFunction&) = delete;

    virtual void Recompute(const SourceValues& source) = 0;
    // The host cleared the output series.
    virtual void Clear() {}
    // Before-draw handler, active once the function has called InstallBeforeDraw.
    virtual void BeforeDraw(LineCanvas&) {}

    double Period() const { return period_; }
    // Published setter: rejects negative values, asks for recalculation when the value changes.
    void SetPeriod(double period);

    bool SingleSource() const { return singleSource_; }
    bool HideSourceList() const { return hideSourceList_; }
    bool PeriodNotUsable() const { return periodNotUsable_; }

  protected:
    FunctionHost& Host() { return host_; }
    // Stores the period without asking for recalculation.
    void StorePeriod(double period) { period_ = period; }
    void SetEditorHints(bool periodNotUsable) {
        singleSource_ = true;
        hideSourceList_ = true;
        periodNotUsable_ = periodNotUsable;
    }

  private:
    FunctionHost& host_;
    double period_ = 0;
    bool singleSource_ = false;
    bool hideSourceList_ = false;
    bool periodNotUsable_ = false;
};

// Sets a busy mark for the lifetime of the scope, clearing it on every exit path.
class BusyMark {
  public:
    explicit BusyMark(bool& mark) : mark_(mark) { mark_ = true; }
    ~BusyMark() { mark_ = false; }
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;

  private:
    bool& mark_;
};

}  // namespace qv
