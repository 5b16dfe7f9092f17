#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "chart/qvcolor.h"

// The codes of the indicator kinds built into the program, stored as a definition's Function.
// What each code draws and how is its kind's (TQVIndicatorKind, registered in
// TQVIndicatorKinds): codes 1 to 3 are drawn on the price pane (overlays), higher codes in a pane
// of their own (boxes); 0 draws nothing.
enum IndicatorType : std::uint8_t {
    qvitNone,
    qvitMovingAverage,
    qvitExpMovingAverage,
    qvitBollinger,
    qvitCyclesTrig,
    qvitCyclesArray,
    qvitTrendic,
    qvitTrueOBOS,
    qvitRelativePrice,
    qvitMACD,
    qvitOBV,
    qvitOBVO,
    qvitRSI,
    qvitStochastic,
    qvitVolatility,
    qvitCCI,
};
inline constexpr int kIndicatorTypeCount = qvitCCI + 1;

// The parameters of one indicator, shared by a chart's live indicators and by templates. A new
// entry is all zero. Some kinds read fields under other names: the RSI style is Weighted, the
// Cycles-Trig cycle mode SubVisible and the Cycles-Array one Exponential, the MACD histogram's
// visibility Exponential. Two pairs of fields share their storage: SubColor and SubWidth hold a
// CCI's Constant, and a MACD's histogram width HistWidth is the first four bytes of Deviation.
class TQVIndicator {
  public:
    bool Active = false;   // switched on
    bool Visible = false;  // main line shown
    TQVColor Color = 0;
    std::int32_t Width = 0;
    std::int32_t Period = 0;
    std::uint8_t Function = qvitNone;  // an IndicatorType code
    std::uint8_t Weighted = 0;         // moving average: weighted; RSI: style
    std::uint8_t WeightedIndex = 0;    // moving average: weighted by index
    std::uint8_t SubVisible = 0;       // second line shown; Cycles-Trig: cycle mode
    std::uint8_t Exponential =
        0;  // Bollinger: exponential; Cycles-Array: cycle mode; MACD: histogram
    TQVColor HistColor = 0;
    std::int32_t Small = 0;   // MACD short period
    std::int32_t Signal = 0;  // MACD signal period

    // Second line: Bollinger low band, Cycles-Array smoothing line, MACD exponent line.
    TQVColor SubColor() const;
    void SetSubColor(TQVColor color);
    std::int32_t SubWidth() const;
    void SetSubWidth(std::int32_t width);
    // CCI constant, in the storage of SubColor and SubWidth.
    double Constant() const;
    void SetConstant(double constant);
    // Bollinger band deviation.
    double Deviation() const;
    void SetDeviation(double deviation);
    // MACD histogram width, in the first four bytes of Deviation.
    std::int32_t HistWidth() const;
    void SetHistWidth(std::int32_t width);
    // The cycle mode (TQVCycles) of the two cycle kinds, where their kind keeps it; 0 for other
    // kinds, where setting it does nothing.
    std::uint8_t Cycles() const;
    void SetCycles(std::uint8_t mode);

    friend bool operator==(const TQVIndicator&, const TQVIndicator&) = default;

  private:
    std::array<std::byte, 8> sub_{};        // SubColor, SubWidth | Constant
    std::array<std::byte, 8> deviation_{};  // Deviation | HistWidth, 4 spare bytes
};

// An owned list of indicator definitions in chart order. Entries keep their address while the
// list grows; Clear frees them.
class TQVIndicators {
  public:
    TQVIndicators() = default;
    TQVIndicators(const TQVIndicators& other);
    TQVIndicators& operator=(const TQVIndicators& other);
    TQVIndicators(TQVIndicators&&) noexcept = default;
    TQVIndicators& operator=(TQVIndicators&&) noexcept = default;

    int Count() const { return static_cast<int>(items_.size()); }
    TQVIndicator& Item(int index) { return *items_.at(static_cast<std::size_t>(index)); }
    const TQVIndicator& Item(int index) const {
        return *items_.at(static_cast<std::size_t>(index));
    }
    // Appends a zeroed entry and returns it.
    TQVIndicator& Add();
    void Clear() { items_.clear(); }

  private:
    std::vector<std::unique_ptr<TQVIndicator>> items_;
};
