#pragma once

#include "analysis/fouriersmoother.h"
#include "analysis/qvfunction.h"

namespace qv {

// Trend angle in degrees: the bar-to-bar slope of a Fourier smoothing line on a chart whose
// price range spans as many units as there are bars. Period is the number of harmonics kept.
class TQVFunctionTrendic : public TQVFunction {
  public:
    static constexpr double MinPeriod = 1;
    static constexpr double MaxPeriod = 200;

    explicit TQVFunctionTrendic(FunctionHost& host);

    void Recompute(const SourceValues& source) override;
    // Applies the default pen on the first draw and draws the zero line.
    void BeforeDraw(LineCanvas& canvas) override;

    double DefPeriod() const { return defPeriod_; }
    void SetDefPeriod(double period);
    Rgb DefColor() const { return defColor_; }
    void SetDefColor(Rgb color) { defColor_ = color; }
    int DefWidth() const { return defWidth_; }
    void SetDefWidth(int width) { defWidth_ = width; }
    bool DefParams() const { return defParams_; }
    void SetDefParams(bool apply) { defParams_ = apply; }

    bool Busy() const { return busy_; }
    bool FirstDraw() const { return firstDraw_; }

  private:
    double defPeriod_ = 55;
    Rgb defColor_ = colors::Blue;
    int defWidth_ = 1;
    bool defParams_ = true;
    bool busy_ = false;
    FourierSmoother smoother_;  // kept between runs: a live price reuses the last full pass
    bool firstDraw_ = true;
};

}  // namespace qv
