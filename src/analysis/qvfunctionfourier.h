#pragma once

#include "analysis/fouriersmoother.h"
#include "analysis/qvfunction.h"

namespace qv {

// The Fourier smoothing line over the closing prices: four harmonics plus the linear trend.
class TQVFunctionFourier : public TQVFunction {
  public:
    static constexpr int Harmonics = 4;

    explicit TQVFunctionFourier(FunctionHost& host);
    void Recompute(const SourceValues& source) override;
    bool Busy() const { return busy_; }

  private:
    bool busy_ = false;
    FourierSmoother smoother_;  // kept between runs: a live price reuses the last full pass
};

}  // namespace qv
