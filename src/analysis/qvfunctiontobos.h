#pragma once

#include <array>
#include <string>

#include "analysis/fouriersmoother.h"
#include "analysis/qvfunction.h"

namespace qv {

// Overbought/oversold oscillator: the percentage by which each close stands above or below its
// Fourier smoothing line. BandLevel, the mean absolute percentage, sets bands at one and two
// times itself and clips the oscillator at ClipFactor times itself.
class TQVFunctionTOBOS : public TQVFunction {
  public:
    static constexpr int Harmonics = 4;
    static constexpr double ClipFactor = 3.5;

    explicit TQVFunctionTOBOS(FunctionHost& host);

    void Recompute(const SourceValues& source) override;
    // Applies the default pen on the first draw and draws the zero line and the four bands.
    void BeforeDraw(LineCanvas& canvas) override;

    double BandLevel() const { return bandLevel_; }
    // The custom labels of the vertical axis, in the order they are added.
    std::array<double, 5> AxisLabelValues() const;

    Rgb DefColor() const { return defColor_; }
    void SetDefColor(Rgb color) { defColor_ = color; }
    int DefWidth() const { return defWidth_; }
    void SetDefWidth(int width) { defWidth_ = width; }
    bool DefParams() const { return defParams_; }
    void SetDefParams(bool apply) { defParams_ = apply; }

    bool Busy() const { return busy_; }
    bool FirstDraw() const { return firstDraw_; }

  private:
    Rgb defColor_{};
    int defWidth_ = 0;
    bool defParams_ = true;
    bool busy_ = false;
    FourierSmoother smoother_;  // kept between runs: a live price reuses the last full pass
    bool firstDraw_ = true;
    double bandLevel_ = 0;
};

// Number text as the error messages show it: up to 15 significant digits, no trailing zeros,
// exponent form ("1E-5", "1.5E20") for magnitudes below 0.0001 or from 1E15 up.
std::string FloatText(double value);

}  // namespace qv
