#include "analysis/qvcalcs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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

// In-place radix-2 decimation-in-time transform with twiddles cos + i*sin, unnormalised.
void Transform(int N, std::vector<double>& re, std::vector<double>& im,
               const std::vector<double>& sinTable, const std::vector<double>& cosTable) {
    int j = 0;
    for (int i = 0; i <= N - 2; ++i) {
        if (j >= i) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
        int m = N / 2;
        while (m >= 1 && j >= m) {
            j -= m;
            m /= 2;
        }
        j += m;
    }
    int stages = 0;
    while ((1 << stages) < N) {
        ++stages;
    }
    for (int s = 0; s < stages; ++s) {
        const int h = 1 << s;
        const int g = 1 << (stages - 1 - s);
        for (int f = 0; f < h; ++f) {
            const int t = g * f;
            const double c = cosTable[t];
            const double sn = sinTable[t];
            for (int b = 0; b < g; ++b) {
                const int i1 = 2 * b * h + f;
                const int i2 = i1 + h;
                const double tr = c * re[i2] - sn * im[i2];
                const double ti = sn * re[i2] + c * im[i2];
                re[i2] = re[i1] - tr;
                im[i2] = im[i1] - ti;
                re[i1] += tr;
                im[i1] += ti;
            }
        }
    }
}

}  // namespace

std::vector<double> FourierSmooth(int n, int keep, std::span<const double> values) {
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
    // The tables hold the angles 0 .. 2*pi inclusive.
    std::vector<double> re(N, 0.0), im(N, 0.0), sinTable(N + 1, 0.0), cosTable(N + 1, 0.0);
    BuildTrigTables(N, sinTable, cosTable);

    // Remove the ramp from the first to the last value; the padding runs on down the ramp so the
    // padded series returns to its start without a jump.
    const double first = values[0];
    const double last = values[n - 1];
    const double slope = (last - first) / N;
    for (int i = 0; i < N; ++i) {
        const double v = i < n ? values[i] : last;
        re[i] = (v - slope * i) / N;
    }

    Transform(N, re, im, sinTable, cosTable);

    // Keep the high harmonics only: this is what is subtracted from the source below.
    for (int i = 0; i < keep; ++i) {
        for (int bin : {i, N - i}) {
            if (bin >= 0 && bin < N) {
                re[bin] = im[bin] = 0;
            }
        }
    }
    for (int bin : {keep, N - keep}) {
        if (bin >= 0 && bin < N) {
            re[bin] *= 0.5;
            im[bin] *= 0.5;
        }
    }

    for (int m = 0; m <= N; ++m) {
        sinTable[m] = -sinTable[m];
    }
    Transform(N, re, im, sinTable, cosTable);

    std::vector<double> out(n);
    for (int i = 0; i < n; ++i) {
        out[i] = CheckedFinite(values[i] - re[i]);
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

}  // namespace qv
