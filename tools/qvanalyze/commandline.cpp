/*
 * Turns qvanalyze's arguments into Options and holds its usage text. ParseCommandLine walks the
 * arguments once. Each option's value comes from "--name=value" or from the argument after it, and
 * is checked right away by the parsing helpers below. Any problem throws UsageError. Words that do
 * not start with "--" (apart from -h) are collected as positionals. After the walk, help or
 * version returns early; otherwise exactly two positionals are needed, a function and a file, or
 * scan and a folder. CycleModeOf and IsWholePeriod are also used by AnalysisReport, so their rules
 * bind both files.
 */
#include "commandline.h"

#include <charconv>
#include <cmath>
#include <iterator>

namespace qv::tools {

// Printed for --help. The defaults it names match those in the code that reads Options: for
// example 18 for ma and ema, 20 for bollinger and cci, 26 for macd, 22 for rsi, 11 for stochastic
// and 36 for trendic. A changed default needs changing in both places.
const char* const HelpText =
    R"(Usage: qvanalyze [OPTIONS] FUNCTION FILE
       qvanalyze [--interval I] [--bars N] [--mode M] [--jobs N]
                 [--format json|csv] scan FOLDER

Runs one analysis function or indicator over the bars of a CSV file and prints
the result as one JSON object on standard output. "scan" ranks every price file
of a folder by its dominant cycles, as the program's Cycle Scanner does (see
"Cycle scan" below).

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
  score          scores the cycle projection made at each cut bar of a range
                 against the bars after it (see "Projection score" below)

Options:
  --period P     period of the function; for cycles-trig, cycles-array and
                 score the period threshold of the cycle filter (overrides
                 the mode's)
  --mode M       cycle mode: all, mini, bartels-all, bartels-trade,
                 bartels-trend (default all)
  --deviation D  Bollinger band deviation (default 2)
  --constant C   CCI constant (default 0.015)
  --average A    moving average kind: simple, weighted, weighted-index
  --exponential  Bollinger bands around an exponential average
  --style S      RSI style: open-close (default) or close
  --short S      MACD short period (default 12)
  --signal G     MACD signal period (default 9)
  --model M      cycle model that score runs: trig (Cycles-Trig, the default)
                 or array (Cycles-Array)
  --from B       first cut bar of score (default 55: the first bar with the 56
                 bars the model needs up to it)
  --to B         last cut bar of score (default: the last bar but one)
  --horizon H    bars that score compares after each cut, 1 to 80 (default 80)
  --interval I   bar interval that scan builds from each file: daily (the
                 default), weekly, monthly, or minutes: 1, 3, 5, 10, 15, 20,
                 30, 60, 90, 120, 180, 300
  --bars N       newest bars of each file that scan loads (default 900)
  --jobs N       worker threads of scan (default: one per processor)
  --format F     output of scan: json (the default) or csv
  --help         show this text
  --version      show the program's version

Output keys: "function", "n" (source bars), "points" ([[x, y], ...], including
projected points) and, where the function has them: "smooth", "cycles" (longest
period first: "period", "amplitude", "cos", "sin", "bartels", "fit" and, for
cycles-array, "amp_pct"), "selected" (indices into "cycles"), "ranges",
"band_level", "labels", "lower", "signal", "histogram", "period" (the period
used), "axis" ([min, max] when the function fixed its axis), "messages".

Projection score. At each cut bar b from --from to --to (bar positions count
from 0) the model runs on bars 0..b only, as on a chart back-tested to b, with
the --mode and --period filters, and projects 80 bars. The H' = min(H, last
bar - b) bars after b are scored, H being --horizon. P(h) is the model's
output line at bar b+h (for array the sum of the cycle shapes, not its
smoothing line); P(0) is its value at b. A(h) is the close detrended the way
the model detrends its input: up to b, the close less the model's smooth line,
the Fourier smoothing of the closes 0..b (3 harmonics below 225 bars, else 4);
after b the smooth line is continued from its value at b with the slope s of
the least-squares line through the closes of bars 0..b, so that
A(h) = close(b+h) - smooth(b) - s*h and no bar after b enters the trend.
sgn(v) is -1, 0 or +1.
  direction    share of h = 1..H' with sgn(P(h) - P(0)) = sgn(A(h) - A(0)):
               the projected change since the cut against the actual one
  horizon hit  the same test at h = H' only
  turns        a peak (trough) of a line at i is a value strictly above
               (below) every other value of the line within i-3..i+3, a
               window that must lie within the bars known. The projected
               turning points at h = 1..H'-6 are scored (every bar that could
               confirm them is known); in time order each is matched by the
               earliest actual turning point of A of the same kind, not
               matched before, within 3 bars of it. Rate = matched/projected.
               Chance is not 0.5: on a random walk about 0.5 to 0.6 of them
               are matched, fewer the more turning points a projection has.
  correlation  Pearson's r of P(1..H') and A(1..H'); 0, and not counted,
               when H' < 3 or either side is constant
A rate with nothing to count is 0. A cut's "status" is "scored",
"no-bars-known" (b is the last bar), "too-few-bars" (fewer than 56 bars up
to b) or "no-projection" (the model selected no cycle or could not compute);
only scored cuts count in the summary. The summary weighs each measure by what
it counted: direction = all hits / all bars scored, horizon = hits / scored
cuts, turns = all matched / all projected, correlation = the cuts' r weighted
by the bars each was computed over.
Output of score: "function", "n", "model", "mode", "horizon", "from", "to",
"cuts" ([{"cut", "status", "bars", "direction_hits", "direction_rate",
"horizon_hit", "turns_projected", "turns_matched", "turn_rate",
"correlation", "correlation_bars"}, ...]) and "summary" ({"cuts",
"scored_cuts", "bars", "direction_hits", "direction_rate", "horizon_hits",
"horizon_rate", "turns_projected", "turns_matched", "turn_rate",
"correlation", "correlation_bars"}).

Cycle scan. Every price file of FOLDER and of its subfolders one level down is
read as the program's price-file source reads it (the layouts it knows, the bar
interval built from the file's own bars) and its newest --bars bars are scanned
by the Cycles-Trig model in the --mode, on --jobs threads. One row per file,
ranked by cycle strength, then the files without a cycle, then those that
could not be read:
  symbol, group, name  the file's name without extension, its subfolder, its
                 file name (with why it cannot be read, once known)
  last_close     the close of the newest bar
  cycle_length   the dominant cycle: of the cycles the mode selects, the one
                 of the largest amplitude; its period in bars
  amplitude      its fitted sinusoid's amplitude in price units
  bartels        its Bartels score in percent
  strength       the amplitude in percent of the last close, divided by the
                 cycle length
  bartels_cycles how many selected cycles score at least 60 % (the Bartels
                 test)
  turn_bars, turn, turn_change  the next turning point of the projection
                 after the last bar: bars ahead, "top" (it stops rising) or
                 "bottom", and the projection's change up to it in percent of
                 the last close
  hit_rate, correlation  the projection score (above) of the cuts at the last
                 20 bars but the last: the summary's direction rate and
                 correlation, as score --from n-21 --to n-2 gives them
  status         why a file was not scanned, "Too few bars..." or "No cycle
                 selected"
A value a row does not have is null in JSON and empty in CSV. JSON: "function",
"folder", "interval", "bars", "mode", "jobs", "rows" ([{key: value}, ...]).
CSV: a header of the column captions, then the rows, numbers rounded as the
window shows them.

Exit status: 0 on success, 1 when the file cannot be read or holds bad data
(the message names the line and column), 2 for a wrong command line.
)";

namespace {

// std::from_chars must use up the whole text, so "12x", an empty string, a leading space or a
// leading '+' are refused. Out-of-range text is refused through the error code, and "inf" or "nan"
// through isfinite. "1e3" is accepted as 1000.
double ParseNumber(const std::string& option, const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        throw UsageError(option + " needs a number, not '" + text + "'");
    }
    return value;
}

// Accepts only whole numbers from 1 to 100000 written in any number form: "12.0" gives 12, while
// "0" and "1.5" throw. The bound keeps the cast to int in range.
int ParseWholeNumber(const std::string& option, const std::string& text) {
    const double value = ParseNumber(option, text);
    if (!IsWholePeriod(value)) {
        throw UsageError(option + " needs a whole number of at least 1, not '" + text + "'");
    }
    return static_cast<int>(value);
}

// Allows 0, unlike periods, since bar positions count from 0. The upper bound of 100000000 keeps
// the cast to int in range.
int ParseBar(const std::string& option, const std::string& text) {
    const double value = ParseNumber(option, text);
    if (!(value >= 0 && value == std::floor(value) && value <= 100000000)) {
        throw UsageError(option + " needs a bar position, a whole number of at least 0, not '" +
                         text + "'");
    }
    return static_cast<int>(value);
}

// The match is exact and case-sensitive, so "CSV" is refused where "csv" is allowed.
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

// Returns the position of the name in the table: "daily" gives 0, "5" gives 8, and any unknown
// name gives -1.
int IntervalOrdinalOf(const std::string& interval) {
    // The program's intervals in order: daily, weekly, monthly, three never offered, then the
    // intraday ones.
    static const char* const names[] = {"daily", "weekly", "monthly", "",    "",    "",
                                        "1",     "3",      "5",       "10",  "15",  "20",
                                        "30",    "60",     "90",      "120", "180", "300"};
    for (int i = 0; i < static_cast<int>(std::size(names)); ++i) {
        // Checking for an empty input first stops "" from matching the empty slots at 3 to 5.
        if (!interval.empty() && interval == names[i]) {
            return i;
        }
    }
    return -1;
}

// Any name not listed here, "all" included, gives qvcAll. ParseCommandLine has already limited
// --mode to the five names, so the fallback only matters to other callers.
TQVCycles CycleModeOf(const std::string& mode) {
    if (mode == "mini") {
        return qvcMini;
    }
    if (mode == "bartels-all") {
        return qvcBartAll;
    }
    if (mode == "bartels-trade") {
        return qvcBartTrade;
    }
    if (mode == "bartels-trend") {
        return qvcBartTrend;
    }
    return qvcAll;
}

// The value must be whole and between 1 and 100000. NaN fails every comparison and so gives false.
bool IsWholePeriod(double value) {
    return value >= 1 && value == std::floor(value) && value <= 100000;
}

Options ParseCommandLine(const std::vector<std::string>& arguments) {
    Options options;
    std::vector<std::string> positional;
    // An index loop rather than a range loop, because next() may use up the following argument by
    // moving i.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string argument = arguments[i];
        std::string value;
        bool hasValue = false;
        // Only arguments starting with "--" are split at the first '=': "--period=20" gives the
        // option "--period" and the value "20". A positional such as a file name holding '=' stays
        // whole.
        if (argument.rfind("--", 0) == 0) {
            if (const auto eq = argument.find('='); eq != std::string::npos) {
                value = argument.substr(eq + 1);
                argument = argument.substr(0, eq);
                hasValue = true;
            }
        }
        // next() gives the inline value if there was one. Otherwise it takes the following
        // argument and moves i past it, so the loop does not read that value again as a
        // positional. Any following argument is taken, so "--period -5" reads "-5" as the value.
        // With nothing left, it throws.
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
            // Flags take no value; a "--help=x" has its value split off and then unused.
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--period") {
            // --period allows 0 and fractions here, because the cycle functions take it as a
            // threshold. The indicators check it again through WholePeriod, which refuses both.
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
            // The deviation and the constant may be any finite number, negative ones included.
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
        } else if (argument == "--model") {
            options.model = next();
            RequireOneOf(argument, options.model, {"trig", "array"});
        } else if (argument == "--from") {
            options.from = ParseBar(argument, next());
        } else if (argument == "--to") {
            options.to = ParseBar(argument, next());
        } else if (argument == "--horizon") {
            // Checked by hand rather than with ParseWholeNumber so that the message can name both
            // bounds. The upper limit is the model's ProjectionBars.
            const std::string text = next();
            const double horizon = ParseNumber(argument, text);
            if (!IsWholePeriod(horizon) || horizon > TQVFunctionCycles::ProjectionBars) {
                throw UsageError(argument + " needs a whole number from 1 to 80, not '" + text +
                                 "'");
            }
            options.horizon = static_cast<int>(horizon);
        } else if (argument == "--interval") {
            options.interval = next();
            // The interval is checked against the same table that IntervalOrdinalOf searches, and
            // kept as text.
            if (IntervalOrdinalOf(options.interval) < 0) {
                throw UsageError("unknown --interval value '" + options.interval + "'");
            }
        } else if (argument == "--bars") {
            options.bars = ParseWholeNumber(argument, next());
        } else if (argument == "--jobs") {
            const std::string text = next();
            const int jobs = ParseWholeNumber(argument, text);
            // ParseWholeNumber already ensures at least 1, so together these allow 1 to 256.
            if (jobs > 256) {
                throw UsageError(argument + " needs a whole number from 1 to 256, not '" + text +
                                 "'");
            }
            options.jobs = jobs;
        } else if (argument == "--format") {
            options.format = next();
            RequireOneOf(argument, options.format, {"json", "csv"});
        } else if (argument.rfind("--", 0) == 0) {
            throw UsageError("unknown option " + argument);
        } else {
            positional.push_back(argument);
        }
    }
    // Help or version returns only after every argument has been checked, so a bad option
    // elsewhere on the line still throws even with --help present.
    if (options.help || options.version) {
        return options;
    }
    // Exactly two positionals are needed: "qvanalyze ma" alone, or with an extra word, is refused.
    if (positional.size() != 2) {
        throw UsageError("expected FUNCTION and FILE (or scan and FOLDER)");
    }
    options.function = positional[0];
    options.file = positional[1];
    // The function name is checked only after the count, so a wrong number of words is reported
    // before an unknown function. The list includes score and scan.
    RequireOneOf("function", options.function,
                 {"fourier", "cycles-trig", "cycles-array", "trendic", "tobos", "ma", "ema",
                  "bollinger", "macd", "rsi", "stochastic", "cci", "score", "scan"});
    return options;
}

}  // namespace qv::tools
