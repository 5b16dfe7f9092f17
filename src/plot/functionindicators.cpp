// The standard indicators of a function series, computed by the analysis library.
#include "analysis/indicators/bollinger.h"
#include "analysis/indicators/exponentialaverage.h"
#include "analysis/indicators/macd.h"
#include "analysis/indicators/stochastic.h"
#include "plot/qvfunctionseries.h"

namespace {

// This gathers the source's x, open, high, low and y lists, in that order, for the indicators that
// need whole bars rather than y alone.
qv::BarValues Bars(const TQVSeries& source) {
    return {source.XValues(), source.OpenValues(), source.HighValues(), source.LowValues(),
            source.YValues()};
}

// A null line is skipped, so a companion the series lacks is simply not written. Otherwise the
// line takes the indicator's x and y lists.
void Assign(TQVSeries* line, const qv::IndicatorLine& values) {
    if (line != nullptr) {
        line->AssignPoints(values.x, values.y);
    }
}

}  // namespace

// The period and kind are captured by value, so every recompute uses the settings given in this
// call.
void TQVFunctionSeries::SetMovingAverage(int period, qv::AverageKind kind) {
    SetIndicator([period, kind](const TQVSeries& source, TQVFunctionSeries& output) {
        Assign(&output, qv::MovingAverage(source.XValues(), source.YValues(), period, kind));
    });
}

void TQVFunctionSeries::SetExponentialAverage(int period) {
    SetIndicator([period](const TQVSeries& source, TQVFunctionSeries& output) {
        Assign(&output, qv::ExponentialMovingAverage(source.XValues(), source.YValues(), period));
    });
}

// The output gets the upper band and the LowerBand companion gets the lower. The list passed as
// SetIndicator's second argument names the companion the lambda writes to.
void TQVFunctionSeries::SetBollinger(int period, bool exponential, double deviation) {
    SetIndicator(
        [period, exponential, deviation](const TQVSeries& source, TQVFunctionSeries& output) {
            const qv::BollingerLines lines =
                qv::Bollinger(source.XValues(), source.YValues(), period, exponential, deviation);
            Assign(&output, lines.upper);
            Assign(output.Companion(TQVCompanion::LowerBand), lines.lower);
        },
        {TQVCompanion::LowerBand});
}

// The three periods are captured by value. The main line gets the MACD line, and the Signal and
// Histogram companions get the other two lines.
void TQVFunctionSeries::SetMacd(int longPeriod, int shortPeriod, int signalPeriod) {
    SetIndicator(
        [=](const TQVSeries& source, TQVFunctionSeries& output) {
            const qv::MacdLines lines =
                qv::Macd(source.XValues(), source.YValues(), longPeriod, shortPeriod, signalPeriod);
            Assign(&output, lines.macd);
            Assign(output.Companion(TQVCompanion::Signal), lines.signal);
            Assign(output.Companion(TQVCompanion::Histogram), lines.histogram);
        },
        {TQVCompanion::Signal, TQVCompanion::Histogram});
}

// RSI, stochastic and CCI read the source's full bars through Bars rather than the x and y lists
// alone.
void TQVFunctionSeries::SetRsi(int period, qv::RsiStyle style) {
    SetIndicator([period, style](const TQVSeries& source, TQVFunctionSeries& output) {
        Assign(&output, qv::Rsi(Bars(source), period, style));
    });
}

void TQVFunctionSeries::SetStochastic(int period) {
    SetIndicator([period](const TQVSeries& source, TQVFunctionSeries& output) {
        Assign(&output, qv::Stochastic(Bars(source), period));
    });
}

void TQVFunctionSeries::SetCci(int period, double constant) {
    SetIndicator([period, constant](const TQVSeries& source, TQVFunctionSeries& output) {
        Assign(&output, qv::Cci(Bars(source), period, constant));
    });
}
