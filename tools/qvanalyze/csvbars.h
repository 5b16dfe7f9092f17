#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qv::tools {

// Bars read from a CSV file. Columns that the file does not name are empty.
struct CsvBars {
    std::vector<std::string> date;
    std::vector<double> open, high, low, close, volume;
    std::size_t size() const { return close.size(); }
};

// A CSV problem, with the 1-based line (and column, 0 when the whole line is meant).
class CsvError : public std::runtime_error {
  public:
    CsvError(int line, int column, const std::string& message);
    int line;
    int column;
};

// Comma-separated text whose first line names the columns (case-insensitive: date, open, high,
// low, close, volume; close is required, other names are ignored). Blank lines are skipped.
CsvBars ParseCsvBars(const std::string& text);

}  // namespace qv::tools
