/*
 * Builds a shared temporary folder of daily price files (pure sine cycles, a trend carrying a
 * cycle, random walks and one file that is not a price file) and drives the Cycle Scanner window
 * over it through a text-file feed. The tests check how rows rank, the cycle lengths found,
 * filtering, sorting, CSV export matched against the command-line tool, chart requests from Enter
 * and double-click, and that a rescan recomputes only files whose content changed. The folder is
 * written once per suite, while each test gets its own feed, window, output folder and recorded
 * message boxes. Tests that edit a file restore it through a scope guard, so later tests see the
 * original data.
 */
#include "scanner/scannerwindow.h"

#include <QComboBox>
#include <QDateTime>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include <cmath>
#include <memory>
#include <numbers>

#include "analysistestsupport.h"
#include "data/textfile/interfacetext.h"
#include "fakes.h"
#include "scannerfixture.h"

namespace {

// Bars in every price file, and the bar count the window's bars picker starts with.
constexpr int kBars = 500;

// A cyclic file's symbol and the true period in bars, which the detected cycle length must match
// to within one bar.
struct KnownCycle {
    const char* symbol;
    int period;
};
// TREND45 is built by TrendAndCycle, the others by Sine.
constexpr KnownCycle kCycles[] = {{"SINE20", 20}, {"SINE35", 35}, {"SINE60", 60}, {"TREND45", 45}};
constexpr const char* kWalks[] = {"WALK1", "WALK2", "WALK3", "WALK4", "WALK5", "WALK6"};

std::vector<double> Sine(int period) {
    std::vector<double> closes(kBars);
    for (int j = 0; j < kBars; ++j) {
        closes[j] = 100 * (1 + 0.04 * std::sin(2 * std::numbers::pi * j / period));
    }
    return closes;
}

// A 45-bar cycle on a rising trend, with noise.
std::vector<double> TrendAndCycle() {
    // One more value than bars, so that kBars differences of neighbouring values can serve as
    // noise.
    const std::vector<double> noise = qv::test::RandomWalk(kBars + 1, 99, 0);
    std::vector<double> closes(kBars);
    for (int j = 0; j < kBars; ++j) {
        // The trend adds 0.04 per bar (20 over 500 bars), the cycle swings 4 with a phase of 1
        // radian, and the noise is scaled by 0.8.
        closes[j] = 100 + 0.04 * j + 4 * std::sin(2 * std::numbers::pi * j / 45 + 1) +
                    0.8 * (noise[j + 1] - noise[j]);
    }
    return closes;
}

// A folder of price files with known cycles, random walks and a file that is no price file;
// the Cycle Scanner window on the price-file source over it.
class KnownCyclesTest : public ::testing::Test {
  protected:
    // Runs once for the suite. Files go into Cycles/ and Walks/ subfolders; the export shows the
    // subfolder name as the group.
    static void SetUpTestSuite() {
        folder_ = new QTemporaryDir;
        const QString cycles = folder_->filePath(QStringLiteral("Cycles/"));
        for (const KnownCycle& known : kCycles) {
            WriteDailyCloses(cycles + QLatin1String(known.symbol) + QStringLiteral(".csv"),
                             known.period == 45 ? TrendAndCycle() : Sine(known.period));
        }
        const QString walks = folder_->filePath(QStringLiteral("Walks/"));
        // Each walk gets its own seed, 1000 + i, so the walks differ but repeat from run to run.
        for (int i = 0; i < static_cast<int>(std::size(kWalks)); ++i) {
            WriteDailyCloses(walks + QLatin1String(kWalks[i]) + QStringLiteral(".csv"),
                             qv::test::RandomWalk(kBars, 1000 + i));
        }
        // Semicolon-separated and without the expected columns, so it fails to load and is listed
        // with its reason.
        WriteFileBytes(walks + QStringLiteral("BROKEN.csv"), "Ticker;Price\nABC;12\nABC;13\n");
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    // Each test gets a fresh feed and window over the shared folder; the bars provider always
    // returns kBars. Recording message boxes are installed, so error dialogs are captured rather
    // than shown.
    KnownCyclesTest() {
        TQVTextServices services;
        services.folder = folder_->path();
        feeds_ = std::make_unique<SwitchableFeeds>(new TQVInterfaceText(services, nullptr));
        window_ = std::make_unique<TQVScannerWindow>(*feeds_, [] { return kBars; });
        Platform::Install(&boxes_);
    }
    // The window goes first, while the recording boxes are still installed; then the hook is
    // cleared so no later test sees this fixture's boxes.
    ~KnownCyclesTest() override {
        window_.reset();
        Platform::Install(static_cast<MessageBoxes*>(nullptr));
    }

    // Scans the folder with the window's pickers as they stand; the rows as shown.
    std::vector<TQVScanRow> ScanShown() {
        window_->StartScan();
        EXPECT_TRUE(AwaitScan(window_->Scan()));
        return ShownRows();
    }
    // Maps each row of the shown model back to its source row, so the result is in display order
    // after filtering and sorting.
    std::vector<TQVScanRow> ShownRows() {
        std::vector<TQVScanRow> rows;
        for (int i = 0; i < window_->Shown().rowCount(); ++i) {
            rows.push_back(window_->Rows().Row(window_->Shown().SourceRow(i)));
        }
        return rows;
    }
    // Exports to scan.csv in this test's output folder and reads the file back as UTF-8.
    QString ExportedText() {
        const QString file = output_.filePath(QStringLiteral("scan.csv"));
        EXPECT_TRUE(window_->ExportCsv(file));
        return QString::fromUtf8(ReadFileBytes(file));
    }

    // Shared by every test of the suite; created in SetUpTestSuite and deleted in
    // TearDownTestSuite.
    static QTemporaryDir* folder_;
    QTemporaryDir output_;
    RecordingMessageBoxes boxes_;
    std::unique_ptr<SwitchableFeeds> feeds_;
    std::unique_ptr<TQVScannerWindow> window_;
};

QTemporaryDir* KnownCyclesTest::folder_ = nullptr;

TEST_F(KnownCyclesTest, RanksTheCyclesFirstAndTheRandomWalksLastAtChance) {
    EXPECT_EQ(window_->SourceBox()->currentText(), QStringLiteral("Sharenet DN Database"));
    EXPECT_EQ(window_->GroupBox()->currentText(), QStringLiteral("All"));
    EXPECT_EQ(window_->IntervalBox()->currentText(), QStringLiteral("Daily"));
    EXPECT_EQ(window_->BarsBox()->value(), kBars);
    const std::vector<TQVScanRow> rows = ScanShown();
    // 4 cyclic files + 6 walks + 1 broken file = 11 rows.
    ASSERT_EQ(rows.size(), std::size(kCycles) + std::size(kWalks) + 1);
    // When done, the progress bar equals the number of rows.
    EXPECT_EQ(window_->Progress()->value(), static_cast<int>(rows.size()));

    // The cyclic files first, each with its own cycle to within a bar.
    for (size_t i = 0; i < std::size(kCycles); ++i) {
        const TQVScanRow& row = rows[i];
        // Matched by symbol, so the four cyclic files may rank in any order among themselves.
        const auto known = std::find_if(
            std::begin(kCycles), std::end(kCycles),
            [&row](const KnownCycle& c) { return row.entry.Symbol == QLatin1String(c.symbol); });
        ASSERT_NE(known, std::end(kCycles)) << qPrintable(row.entry.Symbol) << " ranked " << i;
        EXPECT_NEAR(row.scan.cycleLength, known->period, 1) << known->symbol;
        EXPECT_EQ(row.scan.bars, kBars);
    }
    // Then the random walks, their projections right about as often as chance.
    double hitRates = 0;
    // Stops before the last row, which is the broken file.
    for (size_t i = std::size(kCycles); i < rows.size() - 1; ++i) {
        EXPECT_TRUE(rows[i].entry.Symbol.startsWith(QStringLiteral("WALK")))
            << qPrintable(rows[i].entry.Symbol) << " ranked " << i;
        // Every walk is scored on all qv::ScanScoreCuts cuts.
        EXPECT_EQ(rows[i].scan.scoredCuts, qv::ScanScoreCuts);
        hitRates += rows[i].scan.hitRate;
    }
    // The mean hit rate of the six walks must lie between 0.4 and 0.6, about a coin toss.
    const double chance = hitRates / static_cast<double>(std::size(kWalks));
    EXPECT_GT(chance, 0.4);
    EXPECT_LT(chance, 0.6);
    // The file that is no price file is listed with why; the scan went on past it.
    const TQVScanRow& broken = rows.back();
    EXPECT_EQ(broken.entry.Symbol, QStringLiteral("BROKEN"));
    EXPECT_FALSE(broken.loaded);
    EXPECT_TRUE(broken.status.startsWith(QStringLiteral("Not loaded: ")))
        << qPrintable(broken.status);
    // Longer than the 12 characters of "Not loaded: ", so a reason follows the prefix.
    EXPECT_GT(broken.status.size(), 12);
}

TEST_F(KnownCyclesTest, ShowsTheRowsTheCommandLineScanPrints) {
    window_->ModeBox()->setCurrentIndex(
        window_->ModeBox()->findText(QStringLiteral("Bartels All")));
    ScanShown();
    QProcess tool;
    // QVANALYZE_PATH names the command-line tool; it scans the same folder with the same bars and
    // mode, and its CSV output must equal the window's export.
    tool.start(QStringLiteral(QVANALYZE_PATH),
               {QStringLiteral("--bars"), QString::number(kBars), QStringLiteral("--mode"),
                QStringLiteral("bartels-all"), QStringLiteral("--format"), QStringLiteral("csv"),
                QStringLiteral("scan"), folder_->path()});
    ASSERT_TRUE(tool.waitForFinished(120000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().constData();
    const QString printed = QString::fromUtf8(tool.readAllStandardOutput());
    EXPECT_EQ(ExportedText(), printed);
    // One header line plus 11 rows.
    EXPECT_EQ(printed.count(QLatin1Char('\n')), 12);
}

TEST_F(KnownCyclesTest, FiltersSortsAndExportsWhatItShows) {
    ScanShown();
    // Case-insensitive: matches the three SINE files but not TREND45.
    window_->FilterEdit()->setText(QStringLiteral("sine"));
    std::vector<TQVScanRow> rows = ShownRows();
    ASSERT_EQ(rows.size(), 3u);
    for (const TQVScanRow& row : rows) {
        EXPECT_TRUE(row.entry.Symbol.startsWith(QStringLiteral("SINE")));
    }
    const QStringList lines = ExportedText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Header plus the three filtered rows; the export holds only what is shown.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Symbol,Group,Name,Last Close,Cycle (bars)")));
    EXPECT_TRUE(lines[1].startsWith(rows[0].entry.Symbol + QStringLiteral(",Cycles,")));

    // A minimum Bartels score hides the weaker cycles and every row without one.
    window_->FilterEdit()->clear();
    // At 90 every row without a cycle is hidden, the broken file included.
    window_->MinBartelsBox()->setValue(90);
    rows = ShownRows();
    ASSERT_FALSE(rows.empty());
    for (const TQVScanRow& row : rows) {
        EXPECT_TRUE(row.loaded && row.scan.hasCycle);
        EXPECT_GE(row.scan.bartels, 90);
    }
    // Back to 0, so the sort checks below see every row.
    window_->MinBartelsBox()->setValue(0);

    // Sorted by cycle length, shortest first: the file without a value goes last all the same.
    window_->Table()->sortByColumn(static_cast<int>(TQVScanColumn::CycleLength),
                                   Qt::AscendingOrder);
    // The broken file has no cycle length, yet it sorts last in both directions.
    rows = ShownRows();
    EXPECT_EQ(rows.front().entry.Symbol, QStringLiteral("SINE20"));
    EXPECT_EQ(rows.back().entry.Symbol, QStringLiteral("BROKEN"));
    // Checks ordering only among rows with values, leaving out the last row.
    for (size_t i = 1; i + 1 < rows.size(); ++i) {
        EXPECT_LE(rows[i - 1].scan.cycleLength, rows[i].scan.cycleLength);
    }
    window_->Table()->sortByColumn(static_cast<int>(TQVScanColumn::CycleLength),
                                   Qt::DescendingOrder);
    EXPECT_EQ(ShownRows().back().entry.Symbol, QStringLiteral("BROKEN"));

    // A file that cannot be written is reported, and nothing is left behind.
    window_->SetSaveFileAsker(
        [this](QWidget*, const QString&) { return output_.filePath(QStringLiteral("no/such")); });
    // The asker returns a path in a folder that does not exist, so the save fails and exactly one
    // message box reports it.
    window_->ExportClicked();
    ASSERT_EQ(boxes_.Texts().size(), 1);
    EXPECT_TRUE(boxes_.Texts()[0].startsWith(QStringLiteral("The scan could not be saved to ")));
}

TEST_F(KnownCyclesTest, DoubleClickAndEnterAskForAChartOfTheRow) {
    window_->IntervalBox()->setCurrentIndex(
        window_->IntervalBox()->findText(QStringLiteral("Weekly")));
    window_->ModeBox()->setCurrentIndex(
        window_->ModeBox()->findText(QStringLiteral("Mini Cycles")));
    ScanShown();
    // The pickers change afterwards; the rows are of the scan that made them.
    window_->IntervalBox()->setCurrentIndex(0);
    struct Asked {
        TQVDataSource source;
        QString symbol;
        TQVInterval interval;
        qv::TQVCycles mode;
    };
    std::vector<Asked> asked;
    QObject::connect(window_.get(), &TQVScannerWindow::OpenChartRequested,
                     [&asked](TQVDataSource source, const QString& symbol, TQVInterval interval,
                              qv::TQVCycles mode) {
                         asked.push_back({source, symbol, interval, mode});
                     });
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    QTableView* table = window_->Table();
    // Selects shown row 1 so that Enter asks for its chart.
    table->setCurrentIndex(window_->Shown().index(1, 0));
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].source, qvdsSNText);
    EXPECT_EQ(asked[0].symbol, ShownRows()[1].entry.Symbol);
    EXPECT_EQ(asked[0].interval, qviWeekly);
    EXPECT_EQ(asked[0].mode, qv::qvcMini);

    const QRect cell = table->visualRect(window_->Shown().index(0, 0));
    // The single click makes the cell current; only the double click adds a request, hence a count
    // of two, not three.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].symbol, ShownRows()[0].entry.Symbol);
}

TEST_F(KnownCyclesTest, ARescanRecomputesOnlyTheFilesThatChanged) {
    ScanShown();
    // 4 cyclic files + 6 walks = 10 computed.
    EXPECT_EQ(window_->Scan().Computed(), 10);  // the broken file has nothing to compute

    const std::vector<TQVScanRow> again = ScanShown();
    // Nothing changed, so nothing is recomputed, yet all 11 rows are still shown.
    EXPECT_EQ(window_->Scan().Computed(), 0);
    EXPECT_EQ(again.size(), 11u);

    // One more bar in one file: that one file is scanned again, and shows its new close.
    const QString path = folder_->filePath(QStringLiteral("Walks/WALK3.csv"));
    const QByteArray text = ReadFileBytes(path);
    // Puts the file back when the test ends, even on a failed assertion, so other tests see the
    // original data.
    struct Restore {
        QString path;
        QByteArray text;
        ~Restore() { WriteFileBytes(path, text); }
    } restore{path, text};
    // Appends a bar dated after every other bar, with a close of 77.
    WriteFileBytes(path, text + "2030-01-02,77,77,77,77,1000\n");
    const std::vector<TQVScanRow> changed = ScanShown();
    // Only the edited file is computed again.
    EXPECT_EQ(window_->Scan().Computed(), 1);
    const auto walk3 = std::find_if(changed.begin(), changed.end(), [](const TQVScanRow& row) {
        return row.entry.Symbol == QStringLiteral("WALK3");
    });
    ASSERT_NE(walk3, changed.end());
    EXPECT_EQ(walk3->scan.lastClose, 77);
}

TEST_F(KnownCyclesTest, ARescanReadsNoFileWhoseSizeAndTimeStayed) {
    const auto walk2Close = [](const std::vector<TQVScanRow>& rows) {
        const auto walk2 = std::find_if(rows.begin(), rows.end(), [](const TQVScanRow& row) {
            return row.entry.Symbol == QStringLiteral("WALK2");
        });
        return walk2 == rows.end() ? -1.0 : walk2->scan.lastClose;
    };
    const double before = walk2Close(ScanShown());
    ASSERT_GT(before, 0);

    // The newest bar gets other prices of the same width, and the file its old time of change:
    // a scan that read the file would show the new close.
    const QString path = folder_->filePath(QStringLiteral("Walks/WALK2.csv"));
    const QByteArray text = ReadFileBytes(path);
    const QDateTime changedAt = QFileInfo(path).lastModified();
    struct Restore {
        QString path;
        QByteArray text;
        ~Restore() { WriteFileBytes(path, text); }
    } restore{path, text};
    // The search starts at size - 2 to skip the final newline; +1 gives the start of the last
    // line.
    const qsizetype lastLine = text.lastIndexOf('\n', text.size() - 2) + 1;
    QList<QByteArray> fields = text.mid(lastLine).split(',');
    ASSERT_EQ(fields.size(), 6);
    QByteArray price = fields[4];
    // Swapping the leading digit between 9 and 8 (or any other digit to 9) changes the value and
    // keeps the width. For example, 93.1234 becomes 83.1234.
    price[0] = price[0] == '9' ? '8' : '9';
    // Fields 1 to 4 are Open, High, Low and Close; field 5, the volume with its newline, is kept.
    for (int field = 1; field <= 4; ++field) {
        fields[field] = price;
    }
    WriteFileBytes(path, text.left(lastLine) + fields.join(','));
    // Same size as before, so size alone cannot reveal the edit.
    ASSERT_EQ(QFileInfo(path).size(), text.size());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Restores the old modification time, so the time cannot reveal the edit either.
    ASSERT_TRUE(file.setFileTime(changedAt, QFileDevice::FileModificationTime));
    file.close();

    // The old close shows and nothing is computed, so the rescan did not read the file.
    EXPECT_EQ(walk2Close(ScanShown()), before);
    EXPECT_EQ(window_->Scan().Computed(), 0);
}

}  // namespace
