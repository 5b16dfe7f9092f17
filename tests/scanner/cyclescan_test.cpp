#include "scanner/cyclescan.h"

#include <QElapsedTimer>
#include <QPushButton>

#include <memory>
#include <set>

#include "analysistestsupport.h"
#include "data/esignal/interfaceesignal.h"
#include "data/textfile/interfacetext.h"
#include "dataapp/simhooks.h"
#include "dataapp/simindex.h"
#include "scanner/scannerwindow.h"
#include "scannerfixture.h"

namespace {

// Every row a scan delivered, in the order they came.
struct Collected {
    explicit Collected(TQVCycleScan& scan) {
        QObject::connect(&scan, &TQVCycleScan::RowsArrived, &scan,
                         [this](const std::vector<TQVScanRow>& arrived) {
                             rows.insert(rows.end(), arrived.begin(), arrived.end());
                         });
    }
    std::set<QString> Symbols() const {
        std::set<QString> symbols;
        for (const TQVScanRow& row : rows) {
            symbols.insert(row.entry.Symbol);
        }
        return symbols;
    }
    std::vector<TQVScanRow> rows;
};

// A folder of random walks, enough of them that a fast machine is still scanning when the first
// rows are shown.
class RandomWalkFolder : public ::testing::Test {
  protected:
    static constexpr int kFiles = 240;

    RandomWalkFolder() {
        for (int i = 0; i < kFiles; ++i) {
            WriteDailyCloses(folder_.filePath(QStringLiteral("W%1.csv").arg(i)),
                             qv::test::RandomWalk(1200, 50 + i));
        }
        TQVTextServices services;
        services.folder = folder_.path();
        feeds_ = std::make_unique<SwitchableFeeds>(new TQVInterfaceText(services, nullptr));
    }

    QTemporaryDir folder_;
    std::unique_ptr<SwitchableFeeds> feeds_;
};

TEST_F(RandomWalkFolder, CancelStopsSoonAndKeepsTheRowsDone) {
    TQVScannerWindow window(*feeds_, [] { return 1200; });
    TQVCycleScan& scan = window.Scan();

    // Cancel the moment the first rows are shown, as a trader's click would, however fast the
    // machine scans.
    int shownAtCancel = 0;
    QElapsedTimer stopping;
    QObject::connect(&window.Rows(), &QAbstractItemModel::rowsInserted, &window, [&] {
        if (shownAtCancel == 0 && scan.Running()) {
            shownAtCancel = window.Rows().rowCount();
            stopping.start();
            window.CancelButton()->click();
        }
    });
    window.StartScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownAtCancel > 0; }, 120000));
    // The stop waits for no symbol to finish: far less than the scan of the rest would take.
    ASSERT_TRUE(AwaitScan(scan, 5000));
    EXPECT_LT(stopping.elapsed(), 1000);

    // Rows finished while the workers let go may still come; none is lost, none comes later.
    const int kept = window.Rows().rowCount();
    EXPECT_GE(kept, shownAtCancel);
    EXPECT_LT(kept, kFiles);
    EXPECT_EQ(scan.Done(), kept);
    QTest::qWait(300);
    EXPECT_EQ(window.Rows().rowCount(), kept);
    EXPECT_TRUE(window.ScanButton()->isEnabled());
    EXPECT_FALSE(window.CancelButton()->isEnabled());
}

TEST_F(RandomWalkFolder, ASourceSwitchedOffMarksTheSymbolsNotDone) {
    TQVCycleScan scan(*feeds_, 2);
    Collected collected(scan);
    TQVScanRequest request;
    request.source = qvdsSNText;
    request.bars = 1200;
    ASSERT_TRUE(scan.Start(request));
    ASSERT_TRUE(QTest::qWaitFor([&collected] { return !collected.rows.empty(); }, 120000));

    feeds_->SetActive(qvdsSNText, false);
    ASSERT_TRUE(AwaitScan(scan, 5000));
    ASSERT_EQ(collected.rows.size(), static_cast<size_t>(kFiles));
    EXPECT_EQ(collected.Symbols().size(), static_cast<size_t>(kFiles));
    int marked = 0;
    for (const TQVScanRow& row : collected.rows) {
        if (!row.loaded) {
            EXPECT_EQ(row.status,
                      QStringLiteral("Not scanned: Sharenet DN Database was switched off"));
            ++marked;
        }
    }
    EXPECT_GT(marked, 0);
    EXPECT_FALSE(scan.Start(request));  // the source is off
}

// The desktop data application's stand-in, which delivers each history a little after it was
// asked for, as the data source of a scan.
class StandInTest : public ::testing::Test {
  protected:
    StandInTest() : options_(Options()) {
        EXPECT_TRUE(WriteSimESignalIndex(home_.path()));
        TQVESignalServices services;
        services.feed.dataPath = home_.path();
        services.applicationId = QStringLiteral("5F1C8A2E9B7D4036A1E2C3B4D5F60718");
        services.connectHooks = [](QObject* owner) { return CreateHooks(owner, true); };
        auto* data = new TQVInterfaceESignal(services, nullptr);
        feeds_ = std::make_unique<SwitchableFeeds>(data);
        EXPECT_TRUE(QTest::qWaitFor([data] { return data->IsEntitled(); }, 5000));
        request_.source = qvdsESignal;
        request_.interval = qviDaily;
        request_.bars = 300;
    }
    static TQVSimHooksOptions Options() {
        TQVSimHooksOptions options;
        options.entitlementDelayMs = 10;
        options.historyDelayMs = 100;
        options.liveIntervalMs = 0;
        return options;
    }

    TQVScopedSimHooksOptions options_;
    QTemporaryDir home_;
    std::unique_ptr<SwitchableFeeds> feeds_;
    TQVScanRequest request_;
};

TEST_F(StandInTest, LoadsEveryHistoryThroughTheInterface) {
    TQVCycleScan scan(*feeds_, 2);
    Collected collected(scan);
    ASSERT_TRUE(scan.Start(request_));
    const int total = scan.Total();
    ASSERT_GT(total, 4);  // more than are asked for at once
    ASSERT_TRUE(AwaitScan(scan));
    ASSERT_EQ(collected.rows.size(), static_cast<size_t>(total));
    for (const TQVScanRow& row : collected.rows) {
        EXPECT_TRUE(row.loaded) << qPrintable(row.entry.Symbol + QStringLiteral(": ") + row.status);
        EXPECT_EQ(row.scan.bars, 300);
    }
    // Every history was given back.
    EXPECT_EQ(
        static_cast<TQVInterfaceESignal*>(feeds_->Interface(qvdsESignal))->Securities().Count(), 0);
}

TEST_F(StandInTest, SwitchedOffWhileHistoriesAreOnTheirWayMarksTheRest) {
    TQVCycleScan scan(*feeds_, 2);
    Collected collected(scan);
    ASSERT_TRUE(scan.Start(request_));
    const int total = scan.Total();
    ASSERT_TRUE(QTest::qWaitFor([&collected] { return !collected.rows.empty(); }, 60000));

    feeds_->SetActive(qvdsESignal, false);
    ASSERT_TRUE(AwaitScan(scan, 5000));
    EXPECT_EQ(collected.Symbols().size(), static_cast<size_t>(total));
    ASSERT_EQ(collected.rows.size(), static_cast<size_t>(total));
    EXPECT_TRUE(collected.rows.front().loaded);
    EXPECT_EQ(collected.rows.back().status,
              QStringLiteral("Not scanned: eSignal Data Feed was switched off"));
    // Nothing of the scan is left waiting for the freed interface.
    QTest::qWait(300);
    EXPECT_EQ(collected.rows.size(), static_cast<size_t>(total));
}

}  // namespace
