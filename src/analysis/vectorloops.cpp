/*
 * Adds x into to, or subtracts it, element by element over x.size() values. The __restrict
 * pointers let the compiler vectorise each clone, so the two spans must not overlap.
 */
#include "analysis/vectorloops.h"

namespace qv::vec {

QV_VECTOR_CLONES
void AddTo(std::span<double> to, std::span<const double> x) {
    double* __restrict out = to.data();
    const double* __restrict in = x.data();
    for (std::size_t i = 0; i < x.size(); ++i) {
        out[i] += in[i];
    }
}

QV_VECTOR_CLONES
void SubtractFrom(std::span<double> to, std::span<const double> x) {
    double* __restrict out = to.data();
    const double* __restrict in = x.data();
    for (std::size_t i = 0; i < x.size(); ++i) {
        out[i] -= in[i];
    }
}

}  // namespace qv::vec
