#include "scanner/scantablemodel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// A scanned row with a dominant cycle of the given strength and, when scored, a hit rate.
TQVScanRow Row(const char* symbol, double strength, std::optional<double> hitRate = {}) {
    qv::CycleScanRow scan;
    scan.bars = 500;
    scan.lastClose = 100;
    scan.hasCycle = true;
    scan.cycleLength = 20;
    scan.amplitude = strength * 20;
    scan.bartels = 80;
    scan.strength = strength;
    if (hitRate) {
        scan.scoredCuts = 20;
        scan.hitRate = *hitRate;
        scan.correlation = 0.5;
    }
    return ScannedRow({QStringLiteral("Group"), QString::fromLatin1(symbol), QString()}, scan);
}

std::vector<QString> ShownSymbols(const TQVScanTableModel& rows, TQVScanFilterModel& shown) {
    std::vector<QString> symbols;
    for (int i = 0; i < shown.rowCount(); ++i) {
        symbols.push_back(rows.Row(shown.SourceRow(i)).entry.Symbol);
    }
    return symbols;
}

class ScoredRowsTest : public ::testing::Test {
  protected:
    ScoredRowsTest() {
        shown_.setSourceModel(&rows_);
        shown_.setDynamicSortFilter(true);
        rows_.Append({Row("AAA", 0.3), Row("BBB", 0.2), Row("CCC", 0.1), Row("DDD", 0.05)});
    }
    TQVScanTableModel rows_;
    TQVScanFilterModel shown_;
};

// Scores tell the view of the score cells of the rows scored, one notice per run of
// neighbouring rows, so that a view sorted by another column is not re-sorted.
TEST_F(ScoredRowsTest, ScoresNotifyOnlyTheCellsThatChanged) {
    QSignalSpy changed(&rows_, &QAbstractItemModel::dataChanged);
    rows_.Update({Row("DDD", 0.05, 0.7), Row("AAA", 0.3, 0.4), Row("BBB", 0.2, 0.6)});
    ASSERT_EQ(changed.size(), 2);
    const auto range = [&changed](int signal) {
        const auto topLeft = changed[signal][0].value<QModelIndex>();
        const auto bottomRight = changed[signal][1].value<QModelIndex>();
        return std::vector<int>{topLeft.row(), bottomRight.row(), topLeft.column(),
                                bottomRight.column()};
    };
    const int hitRate = static_cast<int>(TQVScanColumn::HitRate);
    const int correlation = static_cast<int>(TQVScanColumn::Correlation);
    EXPECT_EQ(range(0), (std::vector<int>{0, 1, hitRate, correlation}));
    EXPECT_EQ(range(1), (std::vector<int>{3, 3, hitRate, correlation}));

    changed.clear();
    rows_.Update({Row("DDD", 0.05, 0.7), Row("ZZZ", 0.9, 0.1)});  // the same, and unknown
    EXPECT_EQ(changed.size(), 0);
}

TEST_F(ScoredRowsTest, AViewSortedByAScoreFollowsTheScoresAsTheyCome) {
    shown_.sort(static_cast<int>(TQVScanColumn::HitRate), Qt::DescendingOrder);
    // Unscored rows have no hit rate: they go last, in ranking order.
    EXPECT_EQ(ShownSymbols(rows_, shown_), (std::vector<QString>{"AAA", "BBB", "CCC", "DDD"}));
    rows_.Update({Row("DDD", 0.05, 0.7), Row("BBB", 0.2, 0.4)});
    EXPECT_EQ(ShownSymbols(rows_, shown_), (std::vector<QString>{"DDD", "BBB", "AAA", "CCC"}));
    rows_.Update({Row("CCC", 0.1, 0.5)});
    EXPECT_EQ(ShownSymbols(rows_, shown_), (std::vector<QString>{"DDD", "CCC", "BBB", "AAA"}));

    // Sorted by strength, scores move nothing.
    shown_.sort(static_cast<int>(TQVScanColumn::Strength), Qt::DescendingOrder);
    QSignalSpy moved(&shown_, &QAbstractItemModel::layoutChanged);
    rows_.Update({Row("AAA", 0.3, 0.9)});
    EXPECT_EQ(moved.size(), 0);
    EXPECT_EQ(ShownSymbols(rows_, shown_), (std::vector<QString>{"AAA", "BBB", "CCC", "DDD"}));
}

}  // namespace
