#pragma once

#include <string>

#include "commandline.h"
#include "csvbars.h"

namespace qv::tools {

// Scores the cycle projection made at each cut bar of the range the options give and returns
// the JSON report: every cut's scores and their summary.
std::string ScoreReport(const Options& options, const CsvBars& bars);

}  // namespace qv::tools
