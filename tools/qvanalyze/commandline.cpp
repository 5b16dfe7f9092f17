#include "commandline.h"

#include <charconv>
#include <cmath>

namespace qv::tools {

const char* const HelpText =
    R"(Usage: qvanalyze [OPTIONS] FUNCTION FILE

Runs one analysis function or indicator over the bars of a CSV file and prints
the result as one JSON object on standard output.

FILE is comma-separated text whose first line names the columns, in any order
and case: date, open, high, low, close, volume. A close column is required;
stochastic and cci also need high and low, rsi in open-close style needs open.
Other columns are ignored. Bars are taken oldest first; their x values are the
bar positions 0, 1, 2, ...

FUNCTION is one of:
  fourier        Fourier smoothing line (4 harmonics)
  cycles-trig    sum of the selected cycles' sinusoids, 80 bars projected
  cycles-array   sum of the selected cycles' average shapes, 80 bars projected,
                 with its smoothing line
  trendic        trend angle in degrees (--period harmonics, default 36)
  tobos          overbought/oversold percentage with its band level
  ma             moving average (--period, default 18; --average)
  ema            exponential moving average (--period, default 18)
  bollinger      Bollinger bands (--period 20, --deviation 2, --exponential)
  macd           MACD (--period long 26, --short 12, --signal 9)
  rsi            relative strength index (--period 22, --style)
  stochastic     stochastic %K (--period 11)
  cci            commodity channel index (--period 20, --constant 0.015)

Options:
  --period P     period of the function; for cycles-trig and cycles-array the
                 period threshold of the cycle filter (overrides the mode's)
  --mode M       cycle mode: all, mini, bartels-all, bartels-trade,
                 bartels-trend (default all)
  --deviation D  Bollinger band deviation (default 2)
  --constant C   CCI constant (default 0.015)
  --average A    moving average kind: simple, weighted, weighted-index
  --exponential  Bollinger bands around an exponential average
  --style S      RSI style: open-close (default) or close
  --short S      MACD short period (default 12)
  --signal G     MACD signal period (default 9)
  --help         show this text
  --version      show the program's version

Output keys: "function", "n" (source bars), "points" ([[x, y], ...], including
projected points) and, where the function has them: "smooth", "cycles" (longest
period first: "period", "amplitude", "cos", "sin", "bartels", "fit" and, for
cycles-array, "amp_pct"), "selected" (indices into "cycles"), "ranges",
"band_level", "labels", "lower", "signal", "histogram", "period" (the period
used), "axis" ([min, max] when the function fixed its axis), "messages".

Exit status: 0 on success, 1 when the file cannot be read or holds bad data
(the message names the line and column), 2 for a wrong command line.
)";

namespace {

double ParseNumber(const std::string& option, const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        throw UsageError(option + " needs a number, not '" + text + "'");
    }
    return value;
}

int ParseWholeNumber(const std::string& option, const std::string& text) {
    const double value = ParseNumber(option, text);
    if (!IsWholePeriod(value)) {
        throw UsageError(option + " needs a whole number of at least 1, not '" + text + "'");
    }
    return static_cast<int>(value);
}

void RequireOneOf(const std::string& option, const std::string& value,
                  std::initializer_list<const char*> allowed) {
    for (const char* a : allowed) {
        if (value == a) {
            return;
        }
    }
    throw UsageError("unknown " + option + " value '" + value + "'");
}

}  // namespace

bool IsWholePeriod(double value) {
    return value >= 1 && value == std::floor(value) && value <= 100000;
}

Options ParseCommandLine(const std::vector<std::string>& arguments) {
    Options options;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string argument = arguments[i];
        std::string value;
        bool hasValue = false;
        if (argument.rfind("--", 0) == 0) {
            if (const auto eq = argument.find('='); eq != std::string::npos) {
                value = argument.substr(eq + 1);
                argument = argument.substr(0, eq);
                hasValue = true;
            }
        }
        auto next = [&]() -> std::string {
            if (hasValue) {
                return value;
            }
            if (i + 1 >= arguments.size()) {
                throw UsageError(argument + " needs a value");
            }
            return arguments[++i];
        };
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--period") {
            const double period = ParseNumber(argument, next());
            if (period < 0) {
                throw UsageError("--period must not be negative");
            }
            options.period = period;
        } else if (argument == "--mode") {
            options.mode = next();
            RequireOneOf(argument, options.mode,
                         {"all", "mini", "bartels-all", "bartels-trade", "bartels-trend"});
        } else if (argument == "--deviation") {
            options.deviation = ParseNumber(argument, next());
        } else if (argument == "--constant") {
            options.constant = ParseNumber(argument, next());
        } else if (argument == "--average") {
            options.average = next();
            RequireOneOf(argument, options.average, {"simple", "weighted", "weighted-index"});
        } else if (argument == "--exponential") {
            options.exponential = true;
        } else if (argument == "--style") {
            options.style = next();
            RequireOneOf(argument, options.style, {"open-close", "close"});
        } else if (argument == "--short") {
            options.shortPeriod = ParseWholeNumber(argument, next());
        } else if (argument == "--signal") {
            options.signalPeriod = ParseWholeNumber(argument, next());
        } else if (argument.rfind("--", 0) == 0) {
            throw UsageError("unknown option " + argument);
        } else {
            positional.push_back(argument);
        }
    }
    if (options.help || options.version) {
        return options;
    }
    if (positional.size() != 2) {
        throw UsageError("expected FUNCTION and FILE");
    }
    options.function = positional[0];
    options.file = positional[1];
    RequireOneOf("function", options.function,
                 {"fourier", "cycles-trig", "cycles-array", "trendic", "tobos", "ma", "ema",
                  "bollinger", "macd", "rsi", "stochastic", "cci"});
    return options;
}

}  // namespace qv::tools
