/*
 * Turns CSV text into one vector per known column. A leading UTF-8 byte order mark is dropped and
 * the text is split into lines, with a CR before each LF removed. The header is matched
 * case-insensitively against the six known names to find each column's position. Each non-blank
 * data line is then split on commas, and its numeric fields are parsed with from_chars. Any
 * problem throws CsvError with the 1-based line and, where one field is at fault, its 1-based
 * column. Fields are trimmed of spaces and tabs, and every comma separates fields, since quoting
 * is not recognised.
 */
#include "csvbars.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace qv::tools {

CsvError::CsvError(int line, int column, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) +
                         (column > 0 ? ", column " + std::to_string(column) : "") + ": " + message),
      line(line),
      column(column) {}

namespace {

// Keeps the text between the first and last character that is neither space nor tab; an empty or
// all-blank text gives an empty string.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Lower(std::string text) {
    // The cast to unsigned char matters because passing a negative char value to tolower is
    // undefined.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Every comma starts a new field, so "a,,b" gives three fields with an empty middle one, a
// trailing comma gives a final empty field, and an empty line gives one empty field.
std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        // When comma is npos, comma - start wraps to a huge count and substr takes the rest of the
        // line.
        fields.push_back(Trim(line.substr(start, comma - start)));
        if (comma == std::string::npos) {
            return fields;
        }
        start = comma + 1;
    }
}

// Splitting "a\nb\n" gives "a", "b" and a final empty line, because the loop runs once more when
// start equals the size; the caller skips blank lines.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Open through Volume index both ColumnNames and the numbers table in ParseCsvBars; Date is kept
// as text.
enum Column { Date, Open, High, Low, Close, Volume, ColumnCount };
constexpr std::array<const char*, ColumnCount> ColumnNames = {"date", "open",  "high",
                                                              "low",  "close", "volume"};

}  // namespace

CsvBars ParseCsvBars(const std::string& input) {
    std::string text = input;
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
        text.erase(0, 3);
    }
    const std::vector<std::string> lines = SplitLines(text);
    // SplitLines always returns at least one line, so this catches both empty input and a blank
    // first line.
    if (lines.empty() || Trim(lines[0]).empty()) {
        throw CsvError(1, 0, "the header line is empty; it must name at least a close column");
    }
    const std::vector<std::string> header = SplitFields(lines[0]);
    std::array<int, ColumnCount> position;
    position.fill(-1);
    // A header name matching none of the six is left unmapped; its fields must still be present in
    // each row but are ignored.
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string name = Lower(header[i]);
        for (int c = 0; c < ColumnCount; ++c) {
            if (name == ColumnNames[c]) {
                if (position[c] >= 0) {
                    throw CsvError(1, static_cast<int>(i) + 1,
                                   "duplicate column '" + std::string(ColumnNames[c]) + "'");
                }
                position[c] = static_cast<int>(i);
            }
        }
    }
    if (position[Close] < 0) {
        throw CsvError(1, 0, "the header names no close column");
    }

    CsvBars bars;
    // Indexed by Column; the Date entry is null because dates stay text and the loop below starts
    // at Open.
    std::array<std::vector<double>*, ColumnCount> numbers = {nullptr,   &bars.open,  &bars.high,
                                                             &bars.low, &bars.close, &bars.volume};
    for (std::size_t l = 1; l < lines.size(); ++l) {
        const int lineNumber = static_cast<int>(l) + 1;
        if (Trim(lines[l]).empty()) {
            continue;
        }
        const std::vector<std::string> fields = SplitFields(lines[l]);
        // Each data line must have exactly as many fields as the header, which keeps the positions
        // found above valid for every row.
        if (fields.size() != header.size()) {
            throw CsvError(lineNumber, 0,
                           "expected " + std::to_string(header.size()) + " fields, found " +
                               std::to_string(fields.size()));
        }
        if (position[Date] >= 0) {
            bars.date.push_back(fields[position[Date]]);
        }
        for (int c = Open; c < ColumnCount; ++c) {
            if (position[c] < 0) {
                continue;
            }
            const std::string& field = fields[position[c]];
            double value = 0;
            const auto [end, error] =
                std::from_chars(field.data(), field.data() + field.size(), value);
            // from_chars must consume the whole field, so "12x" fails; "inf" and "nan" parse but
            // are rejected by isfinite, and a leading '+' is not accepted by from_chars.
            if (field.empty() || error != std::errc() || end != field.data() + field.size() ||
                !std::isfinite(value)) {
                throw CsvError(
                    lineNumber, position[c] + 1,
                    std::string(ColumnNames[c]) + " value '" + field + "' is not a finite number");
            }
            numbers[c]->push_back(value);
        }
    }
    return bars;
}

}  // namespace qv::tools
