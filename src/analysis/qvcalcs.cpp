#include "analysis/qvcalcs.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>
#include <utility>

#include "analysis/vectorloops.h"

namespace qv {

double CheckedDivide(double a, double b) {
    if (b == 0) {
        throw ArithmeticError("division by zero");
    }
    return CheckedFinite(a / b);
}

double CheckedFinite(double value) {
    if (!std::isfinite(value)) {
        throw ArithmeticError("result is not a finite number");
    }
    return value;
}

int PaddedLength(int n) {
    int padded = 2;
    while (padded <= n) {
        padded *= 2;
    }
    return padded;
}

namespace {

// Sine and cosine of m*2*pi/N for m = 0 .. N, built from the first quarter wave.
void BuildTrigTables(int N, std::vector<double>& sinTable, std::vector<double>& cosTable) {
    if (N < 4) {  // no quarter wave to mirror: N = 2 has the angles 0, pi and 2*pi only
        sinTable[0] = sinTable[1] = sinTable[2] = 0;
        cosTable[0] = cosTable[2] = 1;
        cosTable[1] = -1;
        return;
    }
    const int quarter = N / 4;
    const int half = N / 2;
    for (int i = 0; i <= quarter; ++i) {
        const double s = std::sin(i * 2 * std::numbers::pi / N);
        sinTable[i] = sinTable[half - i] = s;
        sinTable[half + i] = sinTable[N - i] = -s;
        cosTable[quarter - i] = cosTable[3 * quarter + i] = s;
        cosTable[quarter + i] = cosTable[3 * quarter - i] = -s;
    }
}

// The twiddle factors of the radix-2 transform of length N in the order the butterflies use
// them: stage s (h = 2^s butterflies per block) starts at offset h - 1 and holds, for f < h, the
// cosine and sine of the angle f*2*pi/(2h), taken from the quarter-wave tables. The inverse
// transform uses the negated sines.
struct TransformTables {
    int stages = 0;
    std::vector<double> cos, sin, negSin;
    std::vector<std::pair<int, int>> swaps;  // the bit-reversal permutation, as swaps i < j
};

TransformTables MakeTransformTables(int N) {
    if (N < 2) {
        return {};  // a single value is its own transform
    }
    std::vector<double> sinTable(N + 1, 0.0), cosTable(N + 1, 0.0);
    BuildTrigTables(N, sinTable, cosTable);
    TransformTables tables;
    while ((1 << tables.stages) < N) {
        ++tables.stages;
    }
    for (int i = 0, j = 0; i <= N - 2; ++i) {
        if (j > i) {
            tables.swaps.emplace_back(i, j);
        }
        int m = N / 2;
        while (m >= 1 && j >= m) {
            j -= m;
            m /= 2;
        }
        j += m;
    }
    tables.cos.resize(N - 1);
    tables.sin.resize(N - 1);
    tables.negSin.resize(N - 1);
    for (int s = 0; s < tables.stages; ++s) {
        const int h = 1 << s;
        const int g = 1 << (tables.stages - 1 - s);
        for (int f = 0; f < h; ++f) {
            tables.cos[h - 1 + f] = cosTable[g * f];
            tables.sin[h - 1 + f] = sinTable[g * f];
            tables.negSin[h - 1 + f] = -sinTable[g * f];
        }
    }
    return tables;
}

// The factor of bin k of N in the smoothing's mask: harmonics below keep (at either end of the
// spectrum) are removed from what is subtracted, harmonic keep is halved (from both ends, so a
// quarter is left when keep = N/2).
double MaskFactor(int k, int keep, int N) {
    double factor = k < keep || N - k < keep ? 0 : 1;
    if (k == keep) {
        factor *= 0.5;
    }
    if (N - k == keep) {
        factor *= 0.5;
    }
    return factor;
}

// Tables up to this length are built once and shared by every thread; longer transforms (of
// 65 536 values and more) build their own.
constexpr int MaxSharedTransformStages = 16;

const TransformTables& TransformTablesOf(int N, TransformTables& own) {
    static std::mutex mutex;
    static std::array<std::unique_ptr<const TransformTables>, MaxSharedTransformStages + 1> shared;
    int stages = 0;
    while ((1 << stages) < N) {
        ++stages;
    }
    if (stages > MaxSharedTransformStages) {
        own = MakeTransformTables(N);
        return own;
    }
    const std::lock_guard lock(mutex);
    if (!shared[stages]) {
        shared[stages] = std::make_unique<const TransformTables>(MakeTransformTables(N));
    }
    return *shared[stages];
}

// The butterflies of every stage, in place. Within a stage each butterfly touches its own two
// entries, so running them block by block, several at once, gives the same values as any other
// order.
QV_VECTOR_CLONES
void Butterflies(int N, int stages, double* re, double* im, const double* cosines,
                 const double* sines) {
    for (int s = 0; s < stages; ++s) {
        const int h = 1 << s;
        const double* c = cosines + (h - 1);
        const double* sn = sines + (h - 1);
        for (int start = 0; start < N; start += 2 * h) {
            double* re1 = re + start;
            double* im1 = im + start;
            double* re2 = re1 + h;
            double* im2 = im1 + h;
            int f = 0;
            for (; f + vec::Width <= h; f += vec::Width) {
                vec::Lanes vc, vs, r1, i1, r2, i2;
                vec::Load(vc, c + f);
                vec::Load(vs, sn + f);
                vec::Load(r1, re1 + f);
                vec::Load(i1, im1 + f);
                vec::Load(r2, re2 + f);
                vec::Load(i2, im2 + f);
                const vec::Lanes tr = vc * r2 - vs * i2;
                const vec::Lanes ti = vs * r2 + vc * i2;
                vec::Store(re2 + f, r1 - tr);
                vec::Store(im2 + f, i1 - ti);
                vec::Store(re1 + f, r1 + tr);
                vec::Store(im1 + f, i1 + ti);
            }
            for (; f < h; ++f) {
                const double tr = c[f] * re2[f] - sn[f] * im2[f];
                const double ti = sn[f] * re2[f] + c[f] * im2[f];
                re2[f] = re1[f] - tr;
                im2[f] = im1[f] - ti;
                re1[f] += tr;
                im1[f] += ti;
            }
        }
    }
}

// In-place radix-2 decimation-in-time transform with twiddles cos + i*sin (sin negated for the
// inverse), unnormalised.
void Transform(int N, double* re, double* im, const TransformTables& tables, bool inverse) {
    for (const auto& [i, j] : tables.swaps) {
        std::swap(re[i], re[j]);
        std::swap(im[i], im[j]);
    }
    Butterflies(N, tables.stages, re, im, tables.cos.data(),
                inverse ? tables.negSin.data() : tables.sin.data());
}

}  // namespace

std::vector<double> FourierSmooth(int n, int keep, std::span<const double> values) {
    return FourierSmoothPadded(n, keep, values, n);
}

std::vector<double> FourierSmoothPadded(int n, int keep, std::span<const double> values,
                                        int count) {
    if (n <= 0) {
        return {};
    }
    if (values.size() < static_cast<std::size_t>(n)) {
        throw std::invalid_argument("FourierSmooth: fewer values than n");
    }
    if (n > (1 << 28)) {
        throw std::length_error("FourierSmooth: too many values");
    }
    const int N = PaddedLength(n);
    // Harmonics outside -1 .. N + 1 select no further bin.
    keep = std::clamp(keep, -1, N + 1);

    // The padded series is real, so it is transformed as M = N/2 complex values (the even
    // samples the real parts, the odd ones the imaginary parts) and its spectrum unpacked from
    // theirs; the masked spectrum is packed the same way for the inverse. Half the work of
    // transforming N complex values.
    const int M = N / 2;
    TransformTables ownHalf, ownFull;
    const TransformTables& half = TransformTablesOf(M, ownHalf);
    // exp(2*pi*i*k/N) for k < M: the last stage of the N-point tables
    const TransformTables& full = TransformTablesOf(N, ownFull);
    const double* cosine = full.cos.data() + (M - 1);
    const double* sine = full.sin.data() + (M - 1);
    thread_local std::vector<double> re, im, spectrumRe, spectrumIm;
    re.resize(M);
    im.resize(M);
    spectrumRe.resize(M + 1);
    spectrumIm.resize(M + 1);

    // Remove the ramp from the first to the last value; the padding runs on down the ramp so the
    // padded series returns to its start without a jump.
    const double first = values[0];
    const double last = values[n - 1];
    const double slope = (last - first) / N;
    // Even samples into re, odd ones into im; a pair at a time while both lie in the values.
    int pair = 0;
    for (; 2 * pair + 1 < n; ++pair) {
        re[pair] = (values[2 * pair] - slope * (2 * pair)) / N;
        im[pair] = (values[2 * pair + 1] - slope * (2 * pair + 1)) / N;
    }
    for (; pair < M; ++pair) {
        re[pair] = ((2 * pair < n ? values[2 * pair] : last) - slope * (2 * pair)) / N;
        im[pair] = (last - slope * (2 * pair + 1)) / N;
    }
    Transform(M, re.data(), im.data(), half, /*inverse=*/false);

    // Bin k of the series: E + w^k O, with E = (Z[k] + conj Z[M-k]) / 2 the spectrum of the even
    // samples and O = (Z[k] - conj Z[M-k]) / 2i that of the odd ones (Z[M] is Z[0]).
    spectrumRe[0] = re[0] + im[0];
    spectrumIm[0] = 0;
    spectrumRe[M] = re[0] - im[0];
    spectrumIm[M] = 0;
    for (int k = 1; k < M; ++k) {
        const double evenRe = (re[k] + re[M - k]) / 2;
        const double evenIm = (im[k] - im[M - k]) / 2;
        const double oddRe = (im[k] + im[M - k]) / 2;
        const double oddIm = (re[M - k] - re[k]) / 2;
        spectrumRe[k] = evenRe + cosine[k] * oddRe - sine[k] * oddIm;
        spectrumIm[k] = evenIm + sine[k] * oddRe + cosine[k] * oddIm;
    }
    // The mask keeps the high harmonics only: this is what is subtracted from the source below.
    for (int k = 0; k <= M; ++k) {
        if (k <= keep || N - k <= keep) {
            const double factor = MaskFactor(k, keep, N);
            spectrumRe[k] *= factor;
            spectrumIm[k] *= factor;
        }
    }
    // Packed for the inverse: E' + i O' with E' = (X[k] + conj X[M-k]) / 2 and
    // O' = (X[k] - conj X[M-k]) / 2 * w^-k; its inverse transform holds the even samples of the
    // result (halved) in its real parts and the odd ones in its imaginary parts.
    for (int k = 0; k < M; ++k) {
        const double evenRe = (spectrumRe[k] + spectrumRe[M - k]) / 2;
        const double evenIm = (spectrumIm[k] - spectrumIm[M - k]) / 2;
        const double diffRe = (spectrumRe[k] - spectrumRe[M - k]) / 2;
        const double diffIm = (spectrumIm[k] + spectrumIm[M - k]) / 2;
        const double oddRe = diffRe * cosine[k] + diffIm * sine[k];
        const double oddIm = diffIm * cosine[k] - diffRe * sine[k];
        re[k] = evenRe - oddIm;
        im[k] = evenIm + oddRe;
    }
    Transform(M, re.data(), im.data(), half, /*inverse=*/true);

    count = std::clamp(count, n, N);
    std::vector<double> out(count);
    int pairs = 0;
    for (; 2 * pairs + 1 < n; ++pairs) {
        out[2 * pairs] = values[2 * pairs] - 2 * re[pairs];
        out[2 * pairs + 1] = values[2 * pairs + 1] - 2 * im[pairs];
    }
    if (2 * pairs < n) {
        out[2 * pairs] = values[2 * pairs] - 2 * re[pairs];
    }
    // The padding holds the last value.
    for (int i = n; i < count; ++i) {
        out[i] = last - 2 * (i % 2 == 0 ? re[i / 2] : im[i / 2]);
    }
    for (const double value : out) {
        CheckedFinite(value);
    }
    return out;
}

FitResult FitStats(std::span<const double> x, std::span<const double> y, int n) {
    if (n <= 0) {
        return {};
    }
    double sumX = 0, sumY = 0, sumSquaredDiff = 0;
    for (int i = 0; i < n; ++i) {
        sumX += x[i];
        sumY += y[i];
        sumSquaredDiff += (x[i] - y[i]) * (x[i] - y[i]);
    }
    const double meanX = sumX / n;
    const double meanY = sumY / n;
    double sxy = 0, sxx = 0, syy = 0;
    for (int i = 0; i < n; ++i) {
        const double dx = x[i] - meanX;
        const double dy = y[i] - meanY;
        sxy += dx * dy;
        sxx += dx * dx;
        syy += dy * dy;
    }
    FitResult result;
    result.rms = std::sqrt(sumSquaredDiff / n);
    if (sxx != 0 && syy != 0) {
        const double product = (sxy / sxx) * (sxy / syy);
        result.fit = std::isfinite(product) ? std::sqrt(product) * 100 : 0;
    }
    return result;
}

PeriodicFitter::PeriodicFitter(std::span<const double> x) : x_(x) {
    const int n = static_cast<int>(x.size());
    if (n == 0) {
        return;
    }
    double sum = 0;
    for (double value : x) {
        sum += value;
    }
    mean_ = sum / n;
    for (double value : x) {
        squares_ += (value - mean_) * (value - mean_);
    }
}

QV_VECTOR_CLONES
double PeriodicFitter::Fit(std::span<const double> shape) {
    const int n = static_cast<int>(x_.size());
    const int period = static_cast<int>(shape.size());
    if (n == 0 || period == 0 ||
        std::all_of(shape.begin(), shape.end(), [&](double v) { return v == shape[0]; })) {
        return 0;
    }
    fold_.resize(period);
    vec::Fold(x_.data(), n, period, fold_.data());
    // The first n % period phases occur once more than the others.
    const int whole = n / period;
    const int extra = n % period;
    double sum = 0;
    for (int m = 0; m < period; ++m) {
        sum += (m < extra ? whole + 1 : whole) * shape[m];
    }
    const double mean = sum / n;
    // Sums over the samples of (x - mean x) * (curve - mean curve) and (curve - mean curve)^2,
    // phase by phase.
    double covariance = 0, squares = 0;
    for (int m = 0; m < period; ++m) {
        const int count = m < extra ? whole + 1 : whole;
        const double deviation = shape[m] - mean;
        covariance += deviation * (fold_[m] - count * mean_);
        squares += count * deviation * deviation;
    }
    if (squares_ == 0 || squares == 0) {
        return 0;
    }
    const double product = (covariance / squares_) * (covariance / squares);
    return std::isfinite(product) ? std::sqrt(product) * 100 : 0;
}

long long RoundHalfEven(double value) {
    const double floorValue = std::floor(value);
    const double fraction = value - floorValue;
    auto whole = static_cast<long long>(floorValue);
    if (fraction > 0.5 || (fraction == 0.5 && whole % 2 != 0)) {
        ++whole;
    }
    return whole;
}

PeriodTable MakePeriodTable(int period) {
    PeriodTable table;
    if (period <= 0) {
        return table;
    }
    table.cos.resize(period);
    table.sin.resize(period);
    const double w = 2 * std::numbers::pi / period;
    // Entry a + k = anchor a (evaluated directly) rotated by step k (evaluated directly), so the
    // error of each entry is a few ulps and never accumulates along the table.
    const int steps = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(period))));
    std::vector<double> stepCos(steps), stepSin(steps);
    for (int k = 0; k < steps; ++k) {
        stepCos[k] = std::cos(k * w);
        stepSin[k] = std::sin(k * w);
    }
    for (int anchor = 0; anchor < period; anchor += steps) {
        const double ca = std::cos(anchor * w);
        const double sa = std::sin(anchor * w);
        const int count = std::min(steps, period - anchor);
        for (int k = 0; k < count; ++k) {
            table.cos[anchor + k] = ca * stepCos[k] - sa * stepSin[k];
            table.sin[anchor + k] = sa * stepCos[k] + ca * stepSin[k];
        }
    }
    return table;
}

const PeriodTable& PeriodTableOf(int period, PeriodTable& own) {
    if (period <= 0 || period > MaxSharedPeriodTable) {
        own = MakePeriodTable(period);
        return own;
    }
    // Published once built and never changed, so a reader needs no lock.
    static std::array<std::atomic<const PeriodTable*>, MaxSharedPeriodTable + 1> published{};
    static std::mutex mutex;
    static std::vector<std::unique_ptr<const PeriodTable>> built;
    if (const PeriodTable* table = published[period].load(std::memory_order_acquire)) {
        return *table;
    }
    const std::lock_guard lock(mutex);
    if (const PeriodTable* table = published[period].load(std::memory_order_relaxed)) {
        return *table;
    }
    built.push_back(std::make_unique<const PeriodTable>(MakePeriodTable(period)));
    published[period].store(built.back().get(), std::memory_order_release);
    return *built.back();
}

}  // namespace qv
