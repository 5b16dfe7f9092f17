#include <gtest/gtest.h>

#include "mainwindow/layoutgeometry.h"

namespace {

using LayoutGeometry::TileRects;

struct TileCase {
    int count;
    bool vertical;
    QVector<QRect> expected;
};

class TileRectsTest : public ::testing::TestWithParam<TileCase> {};

TEST_P(TileRectsTest, CoversTheAreaInColumns) {
    const TileCase& c = GetParam();
    EXPECT_EQ(TileRects(c.count, QRect(0, 0, 900, 600), c.vertical), c.expected);
}

// Vertical tiling: columns side by side, the last column taking the windows left over.
// Horizontal tiling: the same with rows and columns swapped.
INSTANTIATE_TEST_SUITE_P(
    Cases, TileRectsTest,
    ::testing::Values(
        TileCase{0, true, {}}, TileCase{1, true, {QRect(0, 0, 900, 600)}},
        TileCase{2, true, {QRect(0, 0, 450, 600), QRect(450, 0, 450, 600)}},
        TileCase{
            3, true, {QRect(0, 0, 300, 600), QRect(300, 0, 300, 600), QRect(600, 0, 300, 600)}},
        TileCase{4,
                 true,
                 {QRect(0, 0, 450, 300), QRect(0, 300, 450, 300), QRect(450, 0, 450, 300),
                  QRect(450, 300, 450, 300)}},
        TileCase{5,
                 true,
                 {QRect(0, 0, 450, 300), QRect(0, 300, 450, 300), QRect(450, 0, 450, 200),
                  QRect(450, 200, 450, 200), QRect(450, 400, 450, 200)}},
        TileCase{2, false, {QRect(0, 0, 900, 300), QRect(0, 300, 900, 300)}},
        TileCase{
            3, false, {QRect(0, 0, 900, 200), QRect(0, 200, 900, 200), QRect(0, 400, 900, 200)}}));

TEST(TileRects, LastColumnAndRowTakeThePixelsLeftOver) {
    const QVector<QRect> rects = TileRects(3, QRect(10, 20, 1001, 502), true);
    ASSERT_EQ(rects.size(), 3);
    EXPECT_EQ(rects[0], QRect(10, 20, 333, 502));
    EXPECT_EQ(rects[2], QRect(676, 20, 335, 502));
    EXPECT_EQ(rects[2].right(), QRect(10, 20, 1001, 502).right());
}

TEST(AutoMaxRect, LeavesRibbonStatusBarAndAllowance) {
    EXPECT_EQ(LayoutGeometry::AutoMaxRect(QSize(1200, 800), 130, 22), QRect(0, 0, 1200, 623));
    // A window smaller than its bars gives an empty height rather than a negative one.
    EXPECT_EQ(LayoutGeometry::AutoMaxRect(QSize(300, 100), 130, 22), QRect(0, 0, 300, 0));
}

TEST(CascadeRects, StaggersFromTheCornerAndStartsAgain) {
    // 600 high with a step of 50: four steps fit, the fifth window starts at the corner again.
    const QVector<QRect> rects = LayoutGeometry::CascadeRects(6, QRect(0, 0, 900, 600), 50);
    ASSERT_EQ(rects.size(), 6);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rects[i].topLeft(), QPoint(50 * i, 50 * i)) << i;
        EXPECT_EQ(rects[i].size(), QSize(700, 450)) << i;
    }
    EXPECT_EQ(rects[5].topLeft(), QPoint(0, 0));
}

TEST(TabStripWidth, KeepsAUsableMinimum) {
    EXPECT_EQ(LayoutGeometry::TabStripWidth(1400, 555), 845);
    EXPECT_EQ(LayoutGeometry::TabStripWidth(600, 800), LayoutGeometry::kTabStripMinimum);
}

}  // namespace
