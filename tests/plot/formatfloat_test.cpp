#include "plot/formatfloat.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct FormatCase {
    const char* pattern;
    double value;
    const char* expected;
};

class FormatFloatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatFloatTest, FormatsLikeThePattern) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatFloat(QString::fromLatin1(c.pattern), c.value), QString::fromUtf8(c.expected))
        << c.pattern << " " << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, FormatFloatTest,
    ::testing::Values(
        // Optional decimals: only the significant ones are written.
        FormatCase{"0.####", 1234.5, "1234.5"}, FormatCase{"0.####", 0.123456, "0.1235"},
        FormatCase{"0.####", 2, "2"}, FormatCase{"0.####", -3.25, "-3.25"},
        FormatCase{"###0.####", 0, "0"}, FormatCase{"###0.####", 12345.00001, "12345"},
        // A negative value that rounds to zero has no sign.
        FormatCase{"0.####", -0.00001, "0"},
        // Grouping and a literal suffix.
        FormatCase{"#,##0.### deg", 1234.5678, "1,234.568 deg"},
        FormatCase{"#,##0.### deg", -45.29, "-45.29 deg"},
        FormatCase{"#,##0.### deg", 1234567, "1,234,567 deg"},
        FormatCase{"#,##0.###%", 12.3456, "12.346%"}, FormatCase{"#,##0.###%", -0.5, "-0.5%"},
        FormatCase{"#,##0.###%", 999.9996, "1,000%"},
        // Required decimals.
        FormatCase{"0.0000", 1.5, "1.5000"}, FormatCase{"0.0000", 1.23456, "1.2346"},
        FormatCase{"0.00", 999.999, "1000.00"},
        // Halves round away from zero on the decimal digits.
        FormatCase{"0.##", 0.125, "0.13"}, FormatCase{"0.##", 1.005, "1.01"},
        FormatCase{"0.##", -0.125, "-0.13"}, FormatCase{"0", 2.5, "3"},
        // Without a required integer digit, zero writes no integer part.
        FormatCase{"#.##", 0.5, ".5"},
        // Quoted literals and a prefix.
        FormatCase{"'x'0.0", 5, "x5.0"}, FormatCase{"\"Vol: \"#,##0", 12500, "Vol: 12,500"},
        // Large and tiny magnitudes.
        FormatCase{"0.####", 1.5e15, "1500000000000000"}, FormatCase{"0.####", 4e-7, "0"},
        // Special values and a pattern without placeholders.
        FormatCase{"0.##", std::numeric_limits<double>::quiet_NaN(), "NAN"},
        FormatCase{"0.##", std::numeric_limits<double>::infinity(), "INF"},
        FormatCase{"0.##", -std::numeric_limits<double>::infinity(), "-INF"},
        FormatCase{"", 1.25, "1.25"}));

}  // namespace
