#pragma once

// Helpers for the inner loops of the analysis.
//
// QV_VECTOR_CLONES marks a function that the compiler builds once for AVX-512, once for AVX2 and
// once for the x86-64 baseline; the program picks the best one the processor offers when it
// loads (function multiversioning), so it runs on every x86-64 machine and uses the wide vector
// units where there are some. On other processors and compilers the mark is empty and the
// function is built once.
//
// The library is compiled without fused multiply-add contraction, and the sums below run in a
// fixed number of lanes, so every clone computes the very same values: the results do not
// depend on the processor.

#if defined(__x86_64__) && defined(__GNUC__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define QV_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#endif
#endif
#ifndef QV_VECTOR_CLONES
#define QV_VECTOR_CLONES
#endif

#if defined(__GNUC__)
#define QV_INLINE inline __attribute__((always_inline))
#else
#define QV_INLINE inline
#endif

#include <cstring>
#include <span>

namespace qv::vec {

// to[i] += x[i] and to[i] -= x[i] for i < x.size() (to holds at least as many), vector clones.
void AddTo(std::span<double> to, std::span<const double> x);
void SubtractFrom(std::span<double> to, std::span<const double> x);

// Four doubles handled as one (a GCC and Clang vector type): one AVX2 register, two SSE2
// registers, plain scalar code where there are none. (Eight would fill an AVX-512 register, but
// the compiler handles a vector wider than the processor's badly, and AVX2 machines are the
// common case.) The sums below keep element i of a summed range in lane i % Width and add the
// lanes in a fixed order at the end.
inline constexpr int Width = 4;
typedef double Lanes __attribute__((vector_size(Width * sizeof(double))));

// Loads and stores of unaligned values (by reference: a vector passed by value would change the
// calling convention from clone to clone).
QV_INLINE void Load(Lanes& lanes, const double* values) {
    std::memcpy(&lanes, values, sizeof lanes);
}
QV_INLINE void Store(double* values, const Lanes& lanes) {
    std::memcpy(values, &lanes, sizeof lanes);
}

// The values past the last whole group of a range, lane by lane: filled as an array and added
// to the lanes once at the end, so that the lanes themselves stay in registers.
struct Tail {
    double values[Width] = {};
    QV_INLINE void AddTo(Lanes& lanes) const {
        Lanes rest;
        Load(rest, values);
        lanes += rest;
    }
};

QV_INLINE double Total(const Lanes& lanes) {
    return (lanes[0] + lanes[2]) + (lanes[1] + lanes[3]);
}

// Sum of a[i] * b[i] for i < n.
QV_INLINE double Dot(const double* a, const double* b, int n) {
    Lanes sum = {};
    int i = 0;
    for (; i + Width <= n; i += Width) {
        Lanes x, y;
        Load(x, a + i);
        Load(y, b + i);
        sum += x * y;
    }
    Tail tail;
    for (int k = 0; i < n; ++i, ++k) {
        tail.values[k] = a[i] * b[i];
    }
    tail.AddTo(sum);
    return Total(sum);
}

// Sums of y[i] * c[i] and y[i] * s[i] for i < n.
QV_INLINE void DotPair(const double* y, const double* c, const double* s, int n, double& yc,
                       double& ys) {
    Lanes sumC = {}, sumS = {};
    int i = 0;
    for (; i + Width <= n; i += Width) {
        Lanes vy, vc, vs;
        Load(vy, y + i);
        Load(vc, c + i);
        Load(vs, s + i);
        sumC += vy * vc;
        sumS += vy * vs;
    }
    Tail tailC, tailS;
    for (int k = 0; i < n; ++i, ++k) {
        tailC.values[k] = y[i] * c[i];
        tailS.values[k] = y[i] * s[i];
    }
    tailC.AddTo(sumC);
    tailS.AddTo(sumS);
    yc = Total(sumC);
    ys = Total(sumS);
}

// fold[m] = values[m] + values[m + period] + values[m + 2 * period] + ... for m < period, each
// sum taken from the oldest value on.
QV_INLINE void Fold(const double* values, int n, int period, double* __restrict fold) {
    int start = 0;
    if (n >= period) {
        const double* __restrict first = values;
        for (int m = 0; m < period; ++m) {
            fold[m] = first[m];
        }
        start = period;
    } else {
        for (int m = 0; m < period; ++m) {
            fold[m] = 0;
        }
    }
    // Four blocks per pass over fold, added in the same order as one at a time.
    for (; start + 4 * period <= n; start += 4 * period) {
        const double* __restrict b0 = values + start;
        const double* __restrict b1 = b0 + period;
        const double* __restrict b2 = b1 + period;
        const double* __restrict b3 = b2 + period;
        for (int m = 0; m < period; ++m) {
            fold[m] = (((fold[m] + b0[m]) + b1[m]) + b2[m]) + b3[m];
        }
    }
    for (; start + period <= n; start += period) {
        const double* __restrict block = values + start;
        for (int m = 0; m < period; ++m) {
            fold[m] += block[m];
        }
    }
    const double* __restrict tail = values + start;
    for (int m = 0; m < n - start; ++m) {
        fold[m] += tail[m];
    }
}

}  // namespace qv::vec
