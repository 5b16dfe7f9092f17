/*
 * Runs one analysis function or indicator over CSV bars and returns the result as one JSON object.
 * AnalysisReport gives the bars the x positions 0..n-1 and writes "function" and "n". It then
 * either runs an analysis function object that delivers its lines into a CollectingHost, or calls
 * an indicator that returns its lines directly. It ends with the host's axis and messages. A bad
 * period throws UsageError and a missing column throws MissingColumnError, so a caller gets either
 * a whole report or an exception, never half a report.
 */
#include "analysisreport.h"

#include <numeric>

#include "analysis/indicators/bollinger.h"
#include "analysis/indicators/cci.h"
#include "analysis/indicators/exponentialaverage.h"
#include "analysis/indicators/macd.h"
#include "analysis/indicators/movingaverage.h"
#include "analysis/indicators/rsi.h"
#include "analysis/indicators/stochastic.h"
#include "analysis/qvcollectinghost.h"
#include "analysis/qvfunctioncyclesarray.h"
#include "analysis/qvfunctioncyclestrig.h"
#include "analysis/qvfunctionfourier.h"
#include "analysis/qvfunctiontobos.h"
#include "analysis/qvfunctiontrendic.h"
#include "jsonwriter.h"

namespace qv::tools {

namespace {

// Gives the fallback when --period is absent. Otherwise the period must pass IsWholePeriod: 20
// gives 20, while 2.5 or 0 throws.
int WholePeriod(const Options& options, int fallback) {
    if (!options.period) {
        return fallback;
    }
    const double period = *options.period;
    if (!IsWholePeriod(period)) {
        throw UsageError("--period of " + options.function + " needs a whole number of at least 1");
    }
    return static_cast<int>(period);
}

// A column counts as present only when it holds one value per bar. Any other size, such as an
// empty column the file never named, throws.
std::span<const double> Required(const std::vector<double>& column, const char* name,
                                 const Options& options, std::size_t n) {
    if (column.size() != n) {
        throw MissingColumnError("function " + options.function + " needs a " + name + " column");
    }
    return column;
}

// The "axis" key is written only when the function fixed a range, and "messages" only when the
// host collected errors; otherwise both keys are left out.
void WriteHostExtras(JsonWriter& json, const CollectingHost& host) {
    if (host.axisRange) {
        json.Key("axis");
        json.BeginArray();
        json.Number(host.axisRange->first);
        json.Number(host.axisRange->second);
        json.EndArray();
    }
    if (!host.errors.empty()) {
        json.Key("messages");
        json.BeginArray();
        for (const std::string& error : host.errors) {
            json.String(error);
        }
        json.EndArray();
    }
}

void WriteRange(JsonWriter& json, const char* minKey, double minimum, const char* maxKey,
                double maximum) {
    json.Key(minKey);
    json.Number(minimum);
    json.Key(maxKey);
    json.Number(maximum);
}

// Cycles, selection and ranges of a cycle model.
void WriteCycles(JsonWriter& json, const TQVFunctionCycles& cycles, std::span<const double> fits,
                 std::span<const double> ampPct, std::span<const int> selected) {
    json.Key("cycles");
    json.BeginArray();
    for (int c = 0; c < cycles.CycleCount(); ++c) {
        json.BeginObject();
        json.Key("period");
        json.Integer(cycles.CyclePeriods()[c]);
        json.Key("amplitude");
        json.Number(cycles.CycleAmps()[c]);
        json.Key("cos");
        json.Number(cycles.CycleCos()[c]);
        json.Key("sin");
        json.Number(cycles.CycleSin()[c]);
        json.Key("bartels");
        json.Number(cycles.CycleBartels()[c]);
        json.Key("fit");
        // A fits span shorter than the cycle count is padded with 0, so every cycle object has a
        // "fit".
        json.Number(static_cast<std::size_t>(c) < fits.size() ? fits[c] : 0);
        // An empty ampPct span, as cycles-trig passes, leaves "amp_pct" out of every cycle object.
        if (!ampPct.empty()) {
            json.Key("amp_pct");
            json.Number(static_cast<std::size_t>(c) < ampPct.size() ? ampPct[c] : 0);
        }
        json.EndObject();
    }
    json.EndArray();
    json.Key("selected");
    json.BeginArray();
    // These are indices into the "cycles" array written above.
    for (int index : selected) {
        json.Integer(index);
    }
    json.EndArray();
    json.Key("ranges");
    json.BeginObject();
    WriteRange(json, "min_period", cycles.MinPeriod(), "max_period", cycles.MaxPeriod());
    WriteRange(json, "min_amplitude", cycles.MinAmplitude(), "max_amplitude",
               cycles.MaxAmplitude());
    WriteRange(json, "min_fit", cycles.MinFit(), "max_fit", cycles.MaxFit());
    WriteRange(json, "min_bartels", cycles.MinBartels(), "max_bartels", cycles.MaxBartels());
    json.EndObject();
}

void ConfigureCycles(TQVFunctionCycles& cycles, const Options& options) {
    // The mode is always set; a name CycleModeOf does not know becomes all. The period is applied
    // only when given, and replaces the mode's threshold.
    cycles.SetCycles(CycleModeOf(options.mode));
    if (options.period) {
        cycles.SetPeriod(*options.period);
    }
}

}  // namespace

std::string AnalysisReport(const Options& options, const CsvBars& bars) {
    const std::size_t n = bars.size();
    std::vector<double> x(n);
    // The x values are bar positions: for n = 3 they are 0, 1, 2.
    std::iota(x.begin(), x.end(), 0.0);
    // The analysis functions see only x and close; the other columns matter only to some
    // indicators below.
    const SourceValues source{x, bars.close};
    const std::string& f = options.function;

    JsonWriter json;
    json.BeginObject();
    json.Key("function");
    json.String(f);
    json.Key("n");
    json.Integer(static_cast<long long>(n));

    CollectingHost host;
    // The lambda reads the host when called, so it must run after Recompute has filled host.x and
    // host.y.
    auto writeOutput = [&] {
        json.Key("points");
        json.Points(host.x, host.y);
    };
    auto writeLine = [&](const char* key, const IndicatorLine& line) {
        json.Key(key);
        json.Points(line.x, line.y);
    };

    if (f == "fourier") {
        TQVFunctionFourier fourier(host);
        fourier.Recompute(source);
        writeOutput();
    } else if (f == "cycles-trig") {
        TQVFunctionCyclesTrig trig(host);
        ConfigureCycles(trig, options);
        trig.Recompute(source);
        writeOutput();
        WriteCycles(json, trig, trig.CycleFits(), {}, trig.SelectedCycles());
    } else if (f == "cycles-array") {
        // The same host is passed twice, and after Recompute its smoothX and smoothY hold the line
        // written under "smooth".
        TQVFunctionCyclesArray array(host, host);
        ConfigureCycles(array, options);
        array.Recompute(source);
        writeOutput();
        json.Key("smooth");
        json.Points(host.smoothX, host.smoothY);
        WriteCycles(json, array, array.CycleFits(), array.CycleAmpPct(), array.SelectedCycles());
    } else if (f == "trendic") {
        TQVFunctionTrendic trendic(host);
        trendic.SetDefParams(false);
        // The period defaults to 36 and goes in as given, without WholePeriod.
        trendic.SetDefPeriod(options.period.value_or(36));
        trendic.Recompute(source);
        writeOutput();
        json.Key("period");
        // The period reported is the one the function says it used.
        json.Number(trendic.Period());
    } else if (f == "tobos") {
        TQVFunctionTOBOS tobos(host);
        tobos.SetDefParams(false);
        tobos.Recompute(source);
        writeOutput();
        json.Key("band_level");
        json.Number(tobos.BandLevel());
        json.Key("labels");
        std::vector<double> labels;
        // Only each label's value goes into the report.
        for (const auto& label : host.labels) {
            labels.push_back(label.value);
        }
        json.Numbers(labels);
    } else if (f == "ma") {
        // "weighted" and "weighted-index" pick their kinds; anything else, including no --average,
        // gives Simple.
        const AverageKind kind = options.average == "weighted"         ? AverageKind::Weighted
                                 : options.average == "weighted-index" ? AverageKind::WeightedIndex
                                                                       : AverageKind::Simple;
        writeLine("points", MovingAverage(x, bars.close, WholePeriod(options, 18), kind));
    } else if (f == "ema") {
        writeLine("points", ExponentialMovingAverage(x, bars.close, WholePeriod(options, 18)));
    } else if (f == "bollinger") {
        // The upper band is written as "points" and the lower band under its own key.
        const BollingerLines lines = Bollinger(x, bars.close, WholePeriod(options, 20),
                                               options.exponential, options.deviation);
        writeLine("points", lines.upper);
        writeLine("lower", lines.lower);
    } else if (f == "macd") {
        const MacdLines lines = Macd(x, bars.close, WholePeriod(options, 26), options.shortPeriod,
                                     options.signalPeriod);
        writeLine("points", lines.macd);
        writeLine("signal", lines.signal);
        writeLine("histogram", lines.histogram);
    } else if (f == "rsi") {
        const bool openClose = options.style == "open-close";
        // Open-close style needs an open column; in close style, close stands in for open, so a
        // file without open still works.
        const std::span<const double> open =
            openClose ? Required(bars.open, "open", options, n) : bars.close;
        // Close fills the three slots after open.
        const BarValues values{x, open, bars.close, bars.close, bars.close};
        writeLine("points", Rsi(values, WholePeriod(options, 22),
                                openClose ? RsiStyle::OpenClose : RsiStyle::Close));
    } else {
        // Every function not matched above lands here. High and low are both checked before either
        // indicator runs, so a missing column throws before any output.
        const BarValues values{x, bars.close, Required(bars.high, "high", options, n),
                               Required(bars.low, "low", options, n), bars.close};
        if (f == "stochastic") {
            writeLine("points", Stochastic(values, WholePeriod(options, 11)));
        } else {
            // Every function here other than stochastic runs CCI, with the --constant option
            // passed through.
            writeLine("points", Cci(values, WholePeriod(options, 20), options.constant));
        }
    }
    WriteHostExtras(json, host);
    json.EndObject();
    // The report ends with a newline so it prints as one full line.
    return json.Text() + "\n";
}

}  // namespace qv::tools
