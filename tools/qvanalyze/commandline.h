#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/qvfunctioncycles.h"

namespace qv::tools {

// A wrong command line: printed with a pointer to --help, exit code 2.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Options {
    bool help = false;
    bool version = false;
    std::string function;
    std::string file;
    std::optional<double> period;
    std::string mode = "all";
    double deviation = 2;
    double constant = 0.015;
    std::string average = "simple";
    bool exponential = false;
    std::string style = "open-close";
    int shortPeriod = 12;
    int signalPeriod = 9;
    std::string model = "trig";
    std::optional<int> from;
    std::optional<int> to;
    int horizon = TQVFunctionCycles::ProjectionBars;
    // scan
    std::string interval = "daily";
    int bars = 900;
    std::optional<int> jobs;  // default: one per processor
    std::string format = "json";
};

// The bar interval an --interval value names: daily, weekly, monthly or a number of minutes
// (1, 3, 5, 10, 15, 20, 30, 60, 90, 120, 180, 300); its ordinal in the program's intervals, or
// -1 for none of them.
int IntervalOrdinalOf(const std::string& interval);

// Whether value is a whole number from 1 to 100000, as every period option must be.
bool IsWholePeriod(double value);

// The cycle mode a --mode value names.
TQVCycles CycleModeOf(const std::string& mode);

Options ParseCommandLine(const std::vector<std::string>& arguments);

extern const char* const HelpText;

}  // namespace qv::tools
