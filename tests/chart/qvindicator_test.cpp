/*
 * Checks the name and pane of each indicator kind, how TQVIndicator's accessors share storage and
 * pick fields by kind, and how TQVIndicators keeps its entries. The name and overlay checks are
 * driven by a table. The other tests set fields through the accessors and then read them back, or
 * compare whole entries, to show which writes overwrite which.
 */
#include <gtest/gtest.h>

#include "chart/indicatorkinds.h"
#include "chart/qvindicator.h"

// The table runs through codes 0 to 15, plus 16, which lies just past the last kind and must give
// an empty name and no overlay. In this table only the three averaging and band kinds draw over
// the price pane.
TEST(IndicatorTypes, NamesAndPanes) {
    const struct {
        std::uint8_t code;
        const char* name;
        bool overlay;
    } cases[] = {
        {qvitNone, "None", false},
        {qvitMovingAverage, "Moving Average", true},
        {qvitExpMovingAverage, "Exponential Moving Average", true},
        {qvitBollinger, "Bollinger Bands", true},
        {qvitCyclesTrig, "Cycles-Trig", false},
        {qvitCyclesArray, "Cycles-Array", false},
        {qvitTrendic, "Trendic", false},
        {qvitTrueOBOS, "TrueOBOS", false},
        {qvitRelativePrice, "Relative Price", false},
        {qvitMACD, "MACD", false},
        {qvitOBV, "OBV", false},
        {qvitOBVO, "OBVO", false},
        {qvitRSI, "RSI", false},
        {qvitStochastic, "Stochastic", false},
        {qvitVolatility, "Volatility", false},
        {qvitCCI, "CCI", false},
        {16, "", false},
    };
    for (const auto& c : cases) {
        // The code is streamed as an int because a uint8_t would print as a character.
        EXPECT_EQ(IndicatorTypeName(c.code), QLatin1String(c.name)) << int(c.code);
        EXPECT_EQ(IsOverlayType(c.code), c.overlay) << int(c.code);
    }
}

TEST(IndicatorDefinition, OverlaidFieldsShareTheirStorage) {
    TQVIndicator cci;
    EXPECT_TRUE(cci == TQVIndicator{});  // a new entry is all zero
    cci.SetSubColor(0x123456);
    cci.SetSubWidth(2);
    // The constant overlaps the sub colour, so it is set last here. The test only checks that the
    // colour changed, not the value it changed to.
    cci.SetConstant(0.015);
    EXPECT_EQ(cci.Constant(), 0.015);
    EXPECT_NE(cci.SubColor(), 0x123456u);  // the constant took the colour's bytes

    TQVIndicator macd;
    macd.SetDeviation(2.0);
    // For MACD the histogram width overlaps the deviation, so setting the width changes the
    // deviation. The sub colour and sub width read back exactly when they are written after it.
    macd.SetHistWidth(3);
    EXPECT_EQ(macd.HistWidth(), 3);
    EXPECT_NE(macd.Deviation(), 2.0);
    macd.SetSubColor(0x00FF00);
    macd.SetSubWidth(4);
    EXPECT_EQ(macd.SubColor(), 0x00FF00u);
    EXPECT_EQ(macd.SubWidth(), 4);
}

// SetCycles stores the mode in a field chosen by Function: SubVisible for Cycles-Trig and
// Exponential for Cycles-Array. For any other kind it changes nothing, and Cycles() then reads 0.
TEST(IndicatorDefinition, CycleModeLivesWhereItsKindKeepsIt) {
    TQVIndicator trig;
    trig.Function = qvitCyclesTrig;
    trig.SetCycles(3);
    EXPECT_EQ(trig.SubVisible, 3);
    TQVIndicator array;
    array.Function = qvitCyclesArray;
    array.SetCycles(4);
    EXPECT_EQ(array.Exponential, 4);
    EXPECT_EQ(array.Cycles(), 4);
    TQVIndicator rsi;
    rsi.Function = qvitRSI;
    rsi.SetCycles(3);
    TQVIndicator untouched;
    untouched.Function = qvitRSI;
    // Comparing with an untouched RSI entry shows that SetCycles left every field alone, not only
    // the cycle fields.
    EXPECT_TRUE(rsi == untouched);
    EXPECT_EQ(rsi.Cycles(), 0);
}

TEST(IndicatorList, EntriesKeepTheirPlaceAndCopiesAreTheirOwn) {
    TQVIndicators list;
    TQVIndicator& first = list.Add();
    first.Period = 18;
    // Growing the list by 100 entries must not move the first one, so a reference returned by Add
    // stays valid as the list grows.
    for (int i = 0; i < 100; ++i) {
        list.Add();
    }
    EXPECT_EQ(&list.Item(0), &first);
    EXPECT_EQ(list.Count(), 101);

    // The copy is deep: editing the copy leaves the original's Period at 18, and clearing the
    // original leaves the copy's 101 entries.
    TQVIndicators copy = list;
    copy.Item(0).Period = 30;
    EXPECT_EQ(list.Item(0).Period, 18);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(copy.Count(), 101);
}
