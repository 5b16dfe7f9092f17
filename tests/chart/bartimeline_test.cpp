// The date-times of a chart's bars by position: between bars, at the first and the last, and
// beyond them at the bars' usual spacing.
#include <gtest/gtest.h>

#include "chart/bartimeline.h"

namespace {

// Daily bars at positions 10 to 14: Thursday, Friday, then Monday to Wednesday.
TQVBarTimeline Week() {
    return {{10, 11, 12, 13, 14}, {100, 101, 104, 105, 106}};
}

TEST(BarTimeline, PositionsAndTimesFollowTheBarsAndTheirUsualSpacingBeyond) {
    const TQVBarTimeline timeline = Week();
    ASSERT_TRUE(timeline.Valid());
    const struct {
        double position;
        double time;
    } cases[] = {
        {10, 100},                     // the first bar
        {14, 106},                     // the last bar
        {11.5, 102.5},                 // across the weekend, in proportion
        {12, 104},     {16.5, 108.5},  // beyond the last bar, a day a bar (the median spacing)
        {8, 98},                       // before the first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_DOUBLE_EQ(*timeline.TimeAt(c.position), c.time);
        EXPECT_DOUBLE_EQ(*timeline.PositionAt(c.time), c.position);
    }
}

TEST(BarTimeline, PlacesNothingWithoutTwoRisingBars) {
    const TQVBarTimeline cases[] = {
        {{}, {}}, {{5}, {100}}, {{5, 6}, {100, 100}}, {{5, 6, 7}, {100, 101}}, {{6, 5}, {100, 101}},
    };
    for (const TQVBarTimeline& timeline : cases) {
        EXPECT_FALSE(timeline.Valid());
        EXPECT_FALSE(timeline.TimeAt(5).has_value());
        EXPECT_FALSE(timeline.PositionAt(100).has_value());
    }
    const TQVBarTimeline two({5, 6}, {100, 100.5});
    EXPECT_DOUBLE_EQ(*two.TimeAt(8), 101.5);
}

}  // namespace
