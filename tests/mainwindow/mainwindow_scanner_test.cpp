/*
 * Drives the cycle scanner from the main frame. It covers how the Home tab offers the scanner, how
 * a result row opens a chart set to the scan's mode, and what happens to pending symbols when the
 * scanned source is switched off mid-scan. The fixture writes two CSV price files and points the
 * qvdsSNText source at their folder before the frame is built, so every scan here sees exactly two
 * symbols.
 */
#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "chart/qvchart.h"
#include "chart/qvindicator.h"
#include "chart/qvindics.h"
#include "mainwindowfixture.h"
#include "scanner/scannerwindow.h"
#include "widgets/ribbongroup.h"

namespace {

// This is the settings key that switches a source on or off; the fixture writes 1 to switch
// qvdsSNText on.
const QString kEnabled = QStringLiteral("Enabled");

// The main window with the price-file source on over a folder of daily sines, on the real
// clock (the scan's workers and the charts run in real time).
class ScannerTest : public MainWindowTest {
  protected:
    // Installing a null TickClock keeps the real clock, which the scan's workers need. Each file
    // holds 400 daily rows whose four prices all equal 50 + 2·sin(2πj/period), so with period 20
    // and j = 5 the close is 52.0000.
    ScannerTest() {
        Platform::Install(static_cast<TickClock*>(nullptr));
        for (const int period : {20, 30}) {
            QByteArray text = "Date,Open,High,Low,Close\n";
            QDate day(2021, 1, 4);
            for (int j = 0; j < 400; ++j, day = day.addDays(1)) {
                const double close = 50 + 2 * std::sin(2 * std::numbers::pi * j / period);
                const QByteArray price = QByteArray::number(close, 'f', 4);
                text += day.toString(Qt::ISODate).toLatin1() + ',' + price + ',' + price + ',' +
                        price + ',' + price + '\n';
            }
            WriteFileBytes(prices_.filePath(QStringLiteral("SINE%1.csv").arg(period)), text);
        }
        // This hook turns qvdsSNText on over the temporary folder. It is set in the constructor so
        // that it is in place before any test calls CreateMain.
        editSettings = [this](TQVUserSettings& settings) {
            settings.WriteSourceStr(qvdsSNText, QStringLiteral("Folder"), prices_.path(), false);
            settings.WriteSourceInt(qvdsSNText, kEnabled, 1);
        };
    }
    // The frame is destroyed before the engine it was built on. Both go before prices_ removes the
    // folder, because members are destroyed after the destructor body.
    ~ScannerTest() override {
        main_.reset();
        DestroyEngine();
    }

    QTemporaryDir prices_;
};

TEST_F(ScannerTest, TheHomeTabOffersTheScannerNextToNewChartWithAKeyTip) {
    TfrmMain& main = CreateMain();
    const TQVMainCommands& cmd = main.Commands();
    const QList<QAction*> layout =
        main.Bars().Find(QStringLiteral("Layout"))->ItemHost()->actions();
    // The scanner button must sit directly after New Chart in the Layout group.
    const qsizetype newChart = layout.indexOf(cmd.btnChartNew);
    ASSERT_GE(newChart, 0);
    ASSERT_LT(newChart + 1, layout.size());
    EXPECT_EQ(layout[newChart + 1], cmd.btnScanner);
    EXPECT_EQ(cmd.btnScanner->iconText(), QStringLiteral("Cycle Scanner"));
    EXPECT_TRUE(cmd.btnScanner->isEnabled());

    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    // Alt+H opens the Home tab's key tips, and Y then runs the scanner command.
    QTest::keyClick(&main, Qt::Key_H, Qt::AltModifier);
    QTest::keyClick(&main, Qt::Key_Y);
    EXPECT_TRUE(main.Scanner().isVisible());
    EXPECT_EQ(main.Scanner().SourceBox()->currentText(), QStringLiteral("Sharenet DN Database"));

    // Without a source switched on there is nothing to scan.
    cmd.btnSNDNEnabled->trigger();
    ASSERT_FALSE(Engine().AnyActive());
    EXPECT_FALSE(cmd.btnScanner->isEnabled());
}

TEST_F(ScannerTest, ARowOpensAChartWhoseCyclesTrigBoxDrawsInTheScansMode) {
    TfrmMain& main = CreateMain();
    main.ShowScanner();
    TQVScannerWindow& scanner = main.Scanner();
    // 400 bars covers every row of each file.
    scanner.BarsBox()->setValue(400);
    scanner.ModeBox()->setCurrentIndex(
        scanner.ModeBox()->findText(QStringLiteral("Bartels Trade")));
    scanner.StartScan();
    // The scan runs on workers in real time, so the test waits up to two minutes for it; each of
    // the two files gives one row.
    ASSERT_TRUE(QTest::qWaitFor([&scanner] { return !scanner.Scan().Running(); }, 120000));
    ASSERT_EQ(scanner.Shown().rowCount(), 2);
    const QString symbol = scanner.Rows().Row(scanner.Shown().SourceRow(0)).entry.Symbol;

    scanner.OpenRow(0);
    ASSERT_EQ(main.Charts().size(), 1);
    TfrmChart* chart = main.Charts().front();
    EXPECT_EQ(chart->Model().Security().source, qvdsSNText);
    EXPECT_EQ(chart->Model().Security().interval, qviDaily);
    EXPECT_EQ(chart->Model().Security().symbol, symbol);
    // The template's Cycles-Trig box, the only one, in the scan's mode once the history is shown.
    const auto cyclesTrig = [chart]() -> const TQVIndicBox* {
        const TQVIndicBox* found = nullptr;
        for (int i = 0; i < chart->Model().Boxes().Count(); ++i) {
            const TQVIndicBox& box = chart->Model().Boxes().Item(i);
            if (box.Indicator() && box.Indicator()->Function == qvitCyclesTrig) {
                EXPECT_EQ(found, nullptr);
                found = &box;
            }
        }
        return found;
    };
    // The scan's mode is applied only once the history has loaded, so the test polls for up to 30
    // seconds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return cyclesTrig() && cyclesTrig()->Settings().Cycles() == qv::qvcBartTrade; },
        30000));
    EXPECT_EQ(cyclesTrig()->Indicator()->Cycles(), qv::qvcBartTrade);
}

TEST_F(ScannerTest, SwitchingTheSourceOffDuringAScanMarksItsSymbols) {
    TfrmMain& main = CreateMain();
    main.ShowScanner();
    TQVScannerWindow& scanner = main.Scanner();
    scanner.BarsBox()->setValue(400);
    scanner.StartScan();
    // The switch asks first; the scan goes on meanwhile and is then stopped.
    main.Commands().btnSNDNEnabled->trigger();
    EXPECT_FALSE(Engine().Active(qvdsSNText));
    ASSERT_TRUE(QTest::qWaitFor([&scanner] { return !scanner.Scan().Running(); }, 30000));
    ASSERT_EQ(scanner.Rows().rowCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const TQVScanRow& row = scanner.Rows().Row(i);
        // Each row was either loaded before the switch-off or carries the not-scanned status that
        // names the source.
        EXPECT_TRUE(row.loaded || row.status == QStringLiteral("Not scanned: Sharenet DN "
                                                               "Database was switched off"))
            << qPrintable(row.status);
    }
    // With no source left on, the scan button stays disabled.
    EXPECT_FALSE(scanner.ScanButton()->isEnabled());
}

}  // namespace
