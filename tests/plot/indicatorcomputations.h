/*
 * Binds standard indicators to function series, for the tests to use as computations. Each helper
 * hands the series a lambda through SetComputation; the lambda reads the source series' values,
 * runs one indicator on them, and writes the result into the output series. Indicators with more
 * than one line also write into companions, which are named in the list passed as SetComputation's
 * second argument. Settings are captured by value, so they outlive the helper call.
 */
#pragma once

// Standard indicators bound to a function series as the tests' computations: the plot library
// hosts computations and knows no indicator, so the tests hand it these.
#include "analysis/indicators/bollinger.h"
#include "analysis/indicators/cci.h"
#include "analysis/indicators/exponentialaverage.h"
#include "analysis/indicators/macd.h"
#include "analysis/indicators/movingaverage.h"
#include "analysis/indicators/stochastic.h"
#include "plot/qvfunctionseries.h"

namespace TestIndicators {

// The source's Y values fill the last field of the bar struct, after open, high and low, in the
// order the fields are listed.
inline qv::BarValues Bars(const TQVSeries& source) {
    return {source.XValues(), source.OpenValues(), source.HighValues(), source.LowValues(),
            source.YValues()};
}

// A null target writes nothing, so a companion that Companion does not return is skipped without a
// crash.
inline void Assign(TQVSeries* line, const qv::IndicatorLine& values) {
    if (line != nullptr) {
        line->AssignPoints(values.x, values.y);
    }
}

inline void MovingAverage(TQVFunctionSeries& series, int period,
                          qv::AverageKind kind = qv::AverageKind::Simple) {
    series.SetComputation([period, kind](const TQVSeries& source, TQVFunctionSeries& output) {
        Assign(&output, qv::MovingAverage(source.XValues(), source.YValues(), period, kind));
    });
}

inline void ExponentialAverage(TQVFunctionSeries& series, int period) {
    series.SetComputation([period](const TQVSeries& source, TQVFunctionSeries& output) {
        Assign(&output, qv::ExponentialMovingAverage(source.XValues(), source.YValues(), period));
    });
}

inline void Bollinger(TQVFunctionSeries& series, int period, double deviation) {
    series.SetComputation(
        [period, deviation](const TQVSeries& source, TQVFunctionSeries& output) {
            const qv::BollingerLines lines =
                qv::Bollinger(source.XValues(), source.YValues(), period, false, deviation);
            // The upper band goes into the series itself and the lower band into the LowerBand
            // companion declared below.
            Assign(&output, lines.upper);
            Assign(output.Companion(TQVCompanion::LowerBand), lines.lower);
        },
        {TQVCompanion::LowerBand});
}

inline void Macd(TQVFunctionSeries& series, int longPeriod, int shortPeriod, int signalPeriod) {
    series.SetComputation(
        [=](const TQVSeries& source, TQVFunctionSeries& output) {
            const qv::MacdLines lines =
                qv::Macd(source.XValues(), source.YValues(), longPeriod, shortPeriod, signalPeriod);
            // The MACD line fills the series itself; signal and histogram fill the companions
            // declared below.
            Assign(&output, lines.macd);
            Assign(output.Companion(TQVCompanion::Signal), lines.signal);
            Assign(output.Companion(TQVCompanion::Histogram), lines.histogram);
        },
        {TQVCompanion::Signal, TQVCompanion::Histogram});
}

inline void Stochastic(TQVFunctionSeries& series, int period) {
    series.SetComputation([period](const TQVSeries& source, TQVFunctionSeries& output) {
        // Stochastic reads high and low as well as the last values, so it takes the whole bar
        // struct from Bars rather than X and Y alone.
        Assign(&output, qv::Stochastic(Bars(source), period));
    });
}

inline void Cci(TQVFunctionSeries& series, int period) {
    series.SetComputation([period](const TQVSeries& source, TQVFunctionSeries& output) {
        Assign(&output, qv::Cci(Bars(source), period, qv::DefaultCciConstant));
    });
}

}  // namespace TestIndicators
