/*
 * Validates and stores the base function's period, asking the host to recalculate only when the
 * value actually changes.
 */
#include "analysis/qvfunction.h"

#include <cmath>
#include <stdexcept>

namespace qv {

void TQVFunction::SetPeriod(double period) {
    if (!std::isfinite(period) || period < 0) {
        throw std::invalid_argument("Period must be a finite value of at least 0");
    }
    if (period != period_) {
        period_ = period;
        host_.RequestRecalculation();
    }
}

}  // namespace qv
