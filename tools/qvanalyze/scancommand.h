#pragma once

#include <string>

#include "commandline.h"

namespace qv::tools {

// The rows of a folder of price files as the program's Cycle Scanner finds them, as JSON or
// CSV; throws UsageError for a folder that cannot be read. Needs a Qt application object.
std::string ScanReport(const Options& options);

}  // namespace qv::tools
