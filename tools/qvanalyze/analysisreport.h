#pragma once

#include <stdexcept>
#include <string>

#include "commandline.h"
#include "csvbars.h"

namespace qv::tools {

// The file lacks a column the chosen function needs: exit code 1.
class MissingColumnError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Runs options.function over the bars and returns the JSON report.
std::string AnalysisReport(const Options& options, const CsvBars& bars);

}  // namespace qv::tools
