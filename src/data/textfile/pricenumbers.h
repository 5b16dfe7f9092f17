#pragma once

#include <optional>
#include <string_view>
#include <vector>

// How a file writes its numbers: the decimal mark, and whether one of its numbers showed it.
struct TQVNumberStyle {
    char decimal = '.';  // '.' or ','
    bool shown = false;
};

// The style of a file's prices, told by the first of them that can be read only one way:
// "1,085.50" and "1.085,50" by the mark that comes last, "1.0850" and "1,5" by a mark followed
// by other than three digits, "1.234.567" by a mark used twice (a thousands separator). When
// none tells, a comma is decimal where commas do not separate fields, and a point otherwise.
TQVNumberStyle ChooseNumberStyle(const std::vector<std::string_view>& prices, char separator);

// A price: a decimal number with the given decimal mark, possibly with thousands separators
// (the other mark, blanks or apostrophes, each followed by three digits) and a currency sign
// ($, euro or pound); nothing for anything else.
std::optional<double> ParsePrice(std::string_view text, char decimal);

// A volume: like a price, also with a K, M or B suffix for thousands, millions and billions
// ("123.45K"); empty or "-" is 0.
std::optional<double> ParseVolume(std::string_view text, char decimal);
