/*
 * Gives the error-message text of a number and computes the overbought/oversold oscillator.
 * Recompute resets the host's line and vertical axis and smooths the closes. It takes each close's
 * percentage distance from the smooth line and sets bandLevel_ to the mean absolute percentage.
 * Each value is then clipped at ClipFactor times that level before the points and the five axis
 * labels go to the host. BeforeDraw, installed as the host's before-draw step, draws the zero line
 * and the four bands from the same bandLevel_, so it shows the bands of the last completed
 * Recompute. busy_ blocks a nested Recompute.
 */
#include "analysis/qvfunctiontobos.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "analysis/qvcalcs.h"

namespace qv {

std::string FloatText(double value) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "INF" : "-INF";
    }
    if (value == 0) {
        return "0";
    }
    char buffer[40];
    // Gives 15 significant digits, one before the point and 14 after, e.g. 1234.5 becomes
    // "1.23450000000000e+03".
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    const std::string text = buffer;
    const std::size_t e = text.find('e');
    // std::stoi reads the signed exponent field, so "+03" gives 3 and "-05" gives -5.
    const int exponent = std::stoi(text.substr(e + 1));
    const bool negative = text[0] == '-';
    std::string digits;
    // Keeps only the mantissa digits, dropping the sign and the point: "1.23450000000000" becomes
    // "123450000000000".
    for (char ch : text.substr(0, e)) {
        if (ch >= '0' && ch <= '9') {
            digits += ch;
        }
    }
    // Trailing zeros go, so that example becomes "12345". For 1000 only "1" is left, and the
    // padding below restores the zeros.
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    std::string result;
    if (negative) {
        result.push_back('-');
    }
    // Exponent form, e.g. 1.5e20 gives digits "15" and exponent 20, so the text is "1.5E20". 1e-5
    // gives "1E-5".
    if (exponent < -4 || exponent >= 15) {
        result.append(digits, 0, 1);
        if (digits.size() > 1) {
            result.push_back('.');
            result.append(digits, 1);
        }
        result.push_back('E');
        result.append(std::to_string(exponent));
    } else if (exponent < 0) {
        // For 0.00125 the exponent is -3 and the digits are "125": "0." plus two zeros plus "125"
        // gives "0.00125".
        result.append("0.");
        result.append(static_cast<std::size_t>(-exponent - 1), '0');
        result.append(digits);
    } else {
        // These are the digits before the point. For 1234.5 the exponent is 3, so whole is 4 and
        // the text is "1234.5". For 1200 the digits are "12", and two zeros are padded to give
        // "1200".
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        result.append(digits, 0, whole);
        if (digits.size() <= whole) {
            result.append(whole - digits.size(), '0');
        } else {
            result.push_back('.');
            result.append(digits, whole);
        }
    }
    return result;
}

TQVFunctionTOBOS::TQVFunctionTOBOS(FunctionHost& host) : TQVFunction(host) {
    SetEditorHints(/*periodNotUsable=*/true);
}

std::array<double, 5> TQVFunctionTOBOS::AxisLabelValues() const {
    // These are symmetric about zero and match the band lines that BeforeDraw draws.
    return {-2 * bandLevel_, -bandLevel_, 0, bandLevel_, 2 * bandLevel_};
}

void TQVFunctionTOBOS::Recompute(const SourceValues& source) {
    if (busy_) {
        return;
    }
    BusyMark mark(busy_);
    // Every run starts from an empty line and label set, and the vertical axis is set by hand with
    // a percent format.
    Host().ClearOutput();
    Host().ClearAxisLabels();
    Host().SetAxisAutomatic(false);
    Host().SetAxisFormat("#,##0.###%");
    Host().InstallBeforeDraw();

    const int n = static_cast<int>(source.size());
    if (n <= 0) {
        // Without bars no points are drawn, the axis spans -1 to 1, and bandLevel_ keeps its
        // earlier value.
        Host().SetAxisRange(-1, 1);
        return;
    }
    try {
        const std::span<const double> filter = smoother_.Smooth(Harmonics, source.values.first(n));
        std::vector<double> pct(n, 0.0);
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            const double close = source.values[i];
            // A zero close or a zero filter value gives no percentage. That bar stays at 0 but
            // still counts in the divisor n below.
            if (close == 0 || filter[i] == 0) {
                continue;
            }
            // E.g. a close of 105 over a filter of 100 gives (1.05 - 1) * 100 = 5.
            const double value = (close / filter[i] - 1) * 100;
            if (!std::isfinite(value)) {
                // A non-finite ratio is reported with both operands and left at 0, and the loop
                // goes on.
                Host().ShowError("Data Error! i=" + std::to_string(i) +
                                 " Closes=" + FloatText(close) + " Filter=" + FloatText(filter[i]));
                continue;
            }
            pct[i] = value;
            sum += std::abs(value);
        }
        // The mean is taken over all n bars, skipped ones included. E.g. pct {5, -3, 0, 4} gives
        // 12 / 4 = 3.
        bandLevel_ = CheckedFinite(sum / n);

        // With a band level of 3 the clip is 10.5, so 12 becomes 10.5 and -11 becomes -10.5.
        const double clip = ClipFactor * bandLevel_;
        for (double& value : pct) {
            if (value > clip) {
                value = clip;
            } else if (value < -clip) {
                value = -clip;
            }
        }
        Host().AssignPoints(source.x.first(n), pct);
        for (double label : AxisLabelValues()) {
            Host().AddAxisLabel(label, colors::Black, /*bold=*/true);
        }
    } catch (const ArithmeticError&) {
        // No oscillator this time.
    }
}

void TQVFunctionTOBOS::BeforeDraw(LineCanvas& canvas) {
    // The pen is applied at most once. If defParams_ is false, firstDraw_ stays true, so turning
    // it on later still applies the pen at the next draw.
    if (firstDraw_ && defParams_) {
        Host().SetOutputPen(defColor_, defWidth_);
        firstDraw_ = false;
    }
    struct Band {
        double value;
        Rgb color;
        int width;
    };
    // The zero line is grey. The bands above zero are red and those below are green, and the outer
    // pair at twice the level is two pixels wide.
    const Band bands[] = {
        {0, colors::Grey, 1},
        {bandLevel_, colors::Red, 1},
        {2 * bandLevel_, colors::Red, 2},
        {-bandLevel_, colors::Green, 1},
        {-2 * bandLevel_, colors::Green, 2},
    };
    const double minimum = canvas.AxisMinimum();
    const double maximum = canvas.AxisMaximum();
    for (const Band& band : bands) {
        // With a band level of 0 the bands coincide with the zero line and are left out, so the
        // zero line stays visible.
        const bool isBand = &band != &bands[0];
        if (isBand && band.value == 0) {
            continue;
        }
        // The bounds are strict, so a line falling exactly on the axis minimum or maximum is not
        // drawn.
        if (band.value > minimum && band.value < maximum) {
            canvas.DrawHorizontalLine(band.value, band.color, band.width);
        }
    }
}

}  // namespace qv
