// Chart windows in the main window against both feeds: the symbol list, the history, titles
// and captions, live bars, and the CSV export read back.
#include <QAction>
#include <QDateTimeEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "barvalues.h"
#include "chart/chartexport.h"
#include "chart/chartexportdialog.h"
#include "chart/seriesdatasource.h"
#include "chart/toolscontroller.h"
#include "chartwindowfixture.h"
#include "data/textfile/pricefile.h"
#include "marketmodel.h"
#include "plot/qvannotation.h"
#include "plot/qvaxis.h"
#include "plot/qvcandleseries.h"
#include "plot/qvfunctionseries.h"
#include "plot/qvlineseries.h"
#include "plot/qvplot.h"
#include "plot/qvvolumeseries.h"
#include "pricefiles/samplepricefiles.h"
#include "widgets/chartwindowlist.h"
#include "widgets/ribbon.h"
#include "widgets/symbolpicker.h"

namespace {

// Types a symbol into the chart's symbol box and presses Enter.
void TypeSymbol(TfrmChart* chart, const QString& symbol) {
    QLineEdit* edit = chart->Source().Commands().cbSecurity->LineEdit();
    // The box is cleared first so the symbol replaces any earlier text, and the Return key commits
    // the typed symbol.
    edit->clear();
    QTest::keyClicks(edit, symbol);
    QTest::keyClick(edit, Qt::Key_Return);
}

// A new chart takes the default source, qvdsSNFeed here, and fills its symbol box from that feed's
// index without waiting. Switching to qvdsESignal changes the intervals on offer and the ribbon's
// caption.
TEST_F(ChartFeedTest, ANewChartOffersItsSourcesSymbolsAtOnce) {
    // sim_ must report Started; otherwise its error text is printed with the failure.
    ASSERT_TRUE(sim_.Started()) << sim_.Error().toStdString();
    TfrmMain& main = CreateWithFeeds(qvdsSNFeed);
    ASSERT_TRUE(Engine().SNActive());
    TfrmChart* chart = main.NewChart();
    EXPECT_EQ(chart->Model().Security().source, qvdsSNFeed);
    EXPECT_EQ(chart->Frame().ChartTitle(), QStringLiteral("Please Select or Enter a Symbol...."));
    EXPECT_TRUE(chart->Source().Commands().cbSecurity->isEnabled());
    // The box holds one entry for each entry of the feed's index.
    EXPECT_EQ(chart->Source().Commands().cbSecurity->EntryCount(),
              static_cast<int>(Engine().SNInterface()->IndexEntries().size()));
    EXPECT_GT(chart->Source().Commands().cbSecurity->EntryCount(), 10);
    // The ribbon bar named Data is captioned after the chart's source.
    EXPECT_EQ(main.Bars().Find(QStringLiteral("Data"))->Caption(),
              QStringLiteral("Sharenet Data Feed"));
    EXPECT_TRUE(chart->Source().Commands().btnSNFeed->isChecked());
    // The source in use is the engine's default, so the default button is checked.
    EXPECT_TRUE(chart->Source().Commands().btnSourceDefault->isChecked());

    // The line feed serves the minute intervals only; the other feed the calendar ones too.
    EXPECT_FALSE(chart->Source().Commands().intervalButtons[qviDaily]->isEnabled());
    EXPECT_FALSE(chart->Source().Commands().intervalButtons[qviMonthly]->isEnabled());
    EXPECT_TRUE(chart->Source().Commands().intervalButtons[qviMin1]->isEnabled());
    EXPECT_TRUE(chart->Source().Commands().intervalButtons[qviMin300]->isEnabled());
    chart->Source().Commands().btnESignal->trigger();
    // Switching source updates the model, enables the daily interval, recaptions the Data bar and
    // unchecks the default button, because the default stays qvdsSNFeed.
    EXPECT_EQ(chart->Model().Security().source, qvdsESignal);
    EXPECT_TRUE(chart->Source().Commands().intervalButtons[qviDaily]->isEnabled());
    EXPECT_EQ(main.Bars().Find(QStringLiteral("Data"))->Caption(),
              QStringLiteral("eSignal Data Feed"));
    EXPECT_FALSE(chart->Source().Commands().btnSourceDefault->isChecked());

    // Typing narrows the list to the matches.
    chart->Source().Commands().cbSecurity->LineEdit()->clear();
    QTest::keyClicks(chart->Source().Commands().cbSecurity->LineEdit(), QStringLiteral("EUR"));
    EXPECT_EQ(chart->Source().Commands().cbSecurity->Model().MatchCount(),
              4);  // EURUSD, EURGBP, EURJPY, EURZAR
}

// Typing a symbol fills the security from the index and loads as many bars as the engine's load
// setting. The bars are then drawn with the default template's series, boxes, axes and view.
TEST_F(ChartFeedTest, APickedSymbolsHistoryDrawsWithTheDefaultTemplate) {
    ASSERT_TRUE(sim_.Started()) << sim_.Error().toStdString();
    TfrmMain& main = CreateWithFeeds(qvdsSNFeed);
    TfrmChart* chart = main.NewChart();
    TypeSymbol(chart, QStringLiteral("EURUSD"));
    // The name and group come from the symbol's index entry.
    EXPECT_EQ(chart->Model().Security().symbol, QStringLiteral("EURUSD"));
    EXPECT_EQ(chart->Model().Security().name, QStringLiteral("Euro / US Dollar"));
    EXPECT_EQ(chart->Model().Security().group, QStringLiteral("FOREX"));
    ASSERT_TRUE(WaitForHistory(chart));

    const TQVChartSeries& s = chart->ChartSeries();
    const int n = s.candle->Count();
    ASSERT_GT(n, 100);
    // The history holds exactly the engine's DataLoad bars.
    EXPECT_EQ(n, Engine().DataLoad());
    const QString last = s.candle->Label(n - 1);
    // The title is the symbol, its name and interval, then the last bar's label; the interval is
    // 60 minutes, the default here.
    EXPECT_EQ(chart->Frame().ChartTitle(),
              QStringLiteral("EURUSD - Euro / US Dollar (60 Minutes) - ") + last);
    // The tab text and the chart list's caption both shorten the interval to its minutes.
    EXPECT_EQ(chart->Frame().TabText(), QStringLiteral("EURUSD (60)"));
    EXPECT_EQ(main.ChartList().TabCaption(chart), QStringLiteral("EURUSD (60)"));
    EXPECT_EQ(chart->windowTitle(), QStringLiteral("EURUSD - Euro / US Dollar (60 Minutes)"));
    // No message box was shown.
    EXPECT_EQ(Boxes(), QStringList());

    // The default template: candles, volume, the Fourier line, two boxes and an overlay.
    EXPECT_EQ(chart->Templates().TemplateFile(), QStringLiteral("QVForex.xml"));
    EXPECT_EQ(chart->Model().Look().priceStyle, qvpsCandleStick);
    EXPECT_TRUE(chart->View().CandleActive());
    EXPECT_TRUE(s.candle->Visible());
    EXPECT_FALSE(s.line->Visible());
    EXPECT_TRUE(chart->Model().Look().volumeVisible);
    EXPECT_TRUE(s.volume->Visible());
    EXPECT_EQ(s.volume->Count(), n);
    EXPECT_TRUE(chart->Model().Look().fourierVisible);
    chart->Chart().ReplotNow();
    EXPECT_EQ(s.fourier->Count(), n);
    EXPECT_EQ(chart->Model().Boxes().Count(), 2);
    EXPECT_EQ(chart->Model().Overlays().Count(), 1);
    EXPECT_TRUE(main.Ribbon().IsTabVisible(QStringLiteral("Edit")));
    // These are the end percents of the stacked vertical axes: 75 for the first box's axis, 50 for
    // the volume's and 43 for the price axis.
    EXPECT_EQ(chart->Model().Boxes().Item(0).VertAxis()->EndPercent(), 75);
    EXPECT_EQ(s.volumeAxis->EndPercent(), 50);
    EXPECT_EQ(chart->Chart().RightAxis()->EndPercent(), 43);

    // The view shows the last bars, as many as fit; the commands that need bars are enabled.
    const TQVTemplateCommands& cmd = chart->Templates().Commands();
    // The date scroll bar spans every bar and sits at the last one, and the count bar allows up to
    // all n bars.
    EXPECT_EQ(chart->View().Commands().scrollDate->maximum(), n - 1);
    EXPECT_EQ(chart->View().Commands().scrollDate->value(), n - 1);
    EXPECT_EQ(chart->View().Commands().scrollPoints->maximum(), n);
    // As many candles as fit the plotting area, measured before the value labels moved into the
    // right margin.
    EXPECT_NEAR(chart->View().Commands().scrollPoints->value(),
                TQVChartPanes::AutoZoomCount(chart->Chart().PlotAreaSize().width(), qvpsCandleStick,
                                             true, 900, n),
                chart->View().Commands().scrollPoints->value() / 10);
    // The count box's text matches the scroll bar's count.
    EXPECT_EQ(chart->View().Commands().editPoints->text().toInt(),
              chart->View().Commands().scrollPoints->value());
    // The axis ends on the last bar.
    EXPECT_DOUBLE_EQ(chart->Chart().BottomAxis()->Maximum(), s.candle->X(n - 1));
    EXPECT_EQ(chart->View().Commands().lblPoints->text(), QStringLiteral("Bars"));
    // Each of these commands needs a loaded chart, and each is enabled.
    for (QAction* command :
         {chart->Source().Commands().btnDataRefresh, chart->Source().Commands().btnDataExport,
          cmd.btnTemplateSave, chart->Style().Commands().styleButtons[qvpsCandleBar]}) {
        EXPECT_TRUE(command->isEnabled());
    }
    EXPECT_FALSE(chart->Style().Commands().btnStyleStairs->isEnabled());
    EXPECT_TRUE(chart->Source().Commands().cbSecurity->isEnabled());
    // The cycle projection reaches into the right margin.
    EXPECT_GT(chart->Chart().RightAxis()->PositionOffset(), 0);
}

// A symbol not in the index raises one error box. The model keeps the typed symbol, while the
// title and tab stay those of a chart without one.
TEST_F(ChartFeedTest, ASymbolNotInTheIndexIsRefused) {
    ASSERT_TRUE(sim_.Started()) << sim_.Error().toStdString();
    TfrmMain& main = CreateWithFeeds(qvdsSNFeed);
    TfrmChart* chart = main.NewChart();
    TypeSymbol(chart, QStringLiteral("NOSUCH"));
    EXPECT_EQ(Boxes(), QStringList({QStringLiteral("Symbol not found in index!")}));
    // platform_.boxes records the kind of each box as well as its text.
    EXPECT_EQ(platform_.boxes.Boxes()[0].kind, MessageKind::Error);
    EXPECT_EQ(chart->Model().Security().symbol, QStringLiteral("NOSUCH"));
    EXPECT_EQ(chart->Frame().ChartTitle(), QStringLiteral("Please Select or Enter a Symbol...."));
    EXPECT_EQ(chart->Frame().TabText(), QStringLiteral("New Chart"));
    // Nothing was requested, so the chart is not busy.
    EXPECT_FALSE(chart->History().IsBusy());
}

// On a 1-minute chart viewed at its last bar, bars streamed live keep the series length and the
// view follows the newest bar; a view scrolled back stays on the same bars.
TEST_F(ChartFeedTest, LiveBarsOnTheStandInExtendTheChartAndKeepTheViewOnTheLastBar) {
    TfrmMain& main = CreateWithFeeds(qvdsESignal);
    ASSERT_TRUE(Engine().ESActive());
    TfrmChart* chart = main.OpenChart(qvdsESignal, QStringLiteral("EURUSD"), qviMin1);
    ASSERT_NE(chart, nullptr);
    // Just after opening, the history request is still out, so the chart is busy and the status
    // says so.
    EXPECT_TRUE(chart->History().IsBusy()) << "the history is being waited for";
    EXPECT_EQ(main.StatusText(), QStringLiteral("Requesting History...."));
    ASSERT_TRUE(WaitForHistory(chart));
    EXPECT_FALSE(chart->History().IsBusy());
    EXPECT_EQ(chart->Frame().TabText(), QStringLiteral("EURUSD (1)"));
    // On this 1-minute chart, the count box is labelled in minutes.
    EXPECT_EQ(chart->View().Commands().lblPoints->text(), QStringLiteral("Mins"));

    const TQVChartSeries& s = chart->ChartSeries();
    const int n = s.candle->Count();
    ASSERT_GT(n, 100);
    const double lastX = s.candle->X(n - 1);
    QScrollBar* date = chart->View().Commands().scrollDate;
    // The view starts at the last bar.
    ASSERT_EQ(date->value(), date->maximum());

    // Two minutes on: two new bars, the oldest two drop off.
    marketTime_ = marketTime_.addSecs(120);
    // With the clock moved 120 seconds, streaming makes two new 1-minute bars; since X counts one
    // per bar, the last bar's X becomes lastX + 2.
    StandIn()->StreamNow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.candle->X(n - 1) == lastX + 2; }, 10000));
    // The view moves only once no event is pending, so the checks also wait for that.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return chart->History().PendingEvent() == TQVPendingEvent::None; }, 10000));
    // Every series keeps n points, because the two new bars pushed out the two oldest.
    EXPECT_EQ(s.candle->Count(), n);
    EXPECT_EQ(s.line->Count(), n);
    EXPECT_EQ(s.volume->Count(), n);
    // The view was at the last bar before, so it stays at the last bar.
    EXPECT_EQ(date->value(), date->maximum());
    EXPECT_DOUBLE_EQ(chart->Chart().BottomAxis()->Maximum(), lastX + 2);
    EXPECT_EQ(chart->Frame().ChartTitle(),
              QStringLiteral("EURUSD - Euro / US Dollar (1 Minute) - ") + s.candle->Label(n - 1));

    // Scrolled back, a new bar leaves the view where it is.
    date->setValue(date->maximum() - 10);
    // The right edge after scrolling back ten bars is kept for comparison.
    const double shownLast = chart->Chart().BottomAxis()->Maximum();
    marketTime_ = marketTime_.addSecs(60);
    StandIn()->StreamNow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.candle->X(n - 1) == lastX + 3; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return chart->History().PendingEvent() == TQVPendingEvent::None; }, 10000));
    // The view keeps the same bars, each now one index lower because the oldest bar left: with n =
    // 500 the value went to 489 and becomes 488, eleven below the maximum.
    EXPECT_EQ(date->value(), date->maximum() - 11);
    EXPECT_DOUBLE_EQ(chart->Chart().BottomAxis()->Maximum(), shownLast);
}

// The status line shows the active chart's state, not that of a request another chart made.
TEST_F(ChartFeedTest, TheStatusFollowsTheActiveChart) {
    // The history answers after three seconds, so the first request is still out while the second
    // chart is made and the tabs change.
    SimHooksOptions().historyDelayMs = 3000;
    TfrmMain& main = CreateWithFeeds(qvdsESignal);
    TfrmChart* first = main.OpenChart(qvdsESignal, QStringLiteral("GBPUSD"), qviMin5);
    EXPECT_EQ(main.StatusText(), QStringLiteral("Requesting History...."));
    // The new chart asks for a symbol: the first chart's request is not its status.
    TfrmChart* second = main.NewChart();
    EXPECT_EQ(second->Frame().ChartTitle(), QStringLiteral("Please Select or Enter a Symbol...."));
    // The new chart has made no request, so the status is empty.
    EXPECT_EQ(main.StatusText(), QString());
    main.ChartList().Tabs()->setCurrentIndex(0);
    EXPECT_EQ(main.ActiveChart(), first);
    // Back on the first chart, its request is still out.
    EXPECT_EQ(main.StatusText(), QStringLiteral("Requesting History...."));
    // The wait lets the test end with the first history in.
    ASSERT_TRUE(WaitForHistory(first));
}

// The CSV export, with a semicolon delimiter and an index column, holds one line per bar with the
// chart's exact values, followed by projection lines. The export dialog's Data page writes the
// text for the default options.
TEST_F(ChartFeedTest, TheExportedValuesReadBackAsTheChartsBars) {
    ASSERT_TRUE(sim_.Started()) << sim_.Error().toStdString();
    TfrmMain& main = CreateWithFeeds(qvdsSNFeed);
    TfrmChart* chart = main.OpenChart(qvdsSNFeed, QStringLiteral("NMB"), qviMin15);
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(WaitForHistory(chart));
    chart->Chart().ReplotNow();

    // The temporary folder and its files are removed when it goes out of scope.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("NMB.csv"));
    // The dialog's file is later compared with the text for the default options instead.
    TQVCsvOptions options;
    options.delimiter = QLatin1Char(';');
    options.index = true;
    ASSERT_TRUE(chart->Templates().ExportCsv(file, options));
    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // Lines end in CR LF, so splitting on that pair gives one element per line.
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(QStringLiteral("\r\n"));
    const QStringList header = lines[0].split(QLatin1Char(';'));
    // There are seven fixed columns and at least one indicator column.
    ASSERT_GE(header.size(), 8);
    EXPECT_EQ(header.mid(0, 7),
              QStringList({"Index", "Date/Time", "Open", "High", "Low", "Close", "Volume"}));
    EXPECT_TRUE(header.contains(QStringLiteral("Fourier")));
    EXPECT_TRUE(header.contains(QStringLiteral("Cycles-Trig (All Cycles)")));

    const TQVChartSeries& s = chart->ChartSeries();
    const int n = s.candle->Count();
    // Row i + 1 holds bar i, after the header.
    for (int i = 0; i < n; ++i) {
        const QStringList fields = lines[i + 1].split(QLatin1Char(';'));
        ASSERT_EQ(fields.size(), header.size()) << i;
        const TQVOhlc bar = s.candle->Ohlc(i);
        // Equality is exact, so each number written must read back as the same double; the index
        // column carries the bar's X.
        EXPECT_EQ(fields[0].toDouble(), s.candle->X(i));
        EXPECT_EQ(fields[1], s.candle->Label(i));
        EXPECT_EQ(fields[2].toDouble(), bar.Open);
        EXPECT_EQ(fields[3].toDouble(), bar.High);
        EXPECT_EQ(fields[4].toDouble(), bar.Low);
        EXPECT_EQ(fields[5].toDouble(), bar.Close);
        // The volume is read from the volume series.
        EXPECT_EQ(fields[6].toDouble(), s.volume->Y(i));
    }
    // The cycle projection follows the bars, without prices.
    const QStringList projected = lines[n + 1].split(QLatin1Char(';'));
    // The first projection line has the X after the last bar and an empty Open, while the cycle
    // column has a value.
    EXPECT_EQ(projected[0].toDouble(), s.candle->X(n - 1) + 1);
    EXPECT_TRUE(projected[2].isEmpty());
    EXPECT_FALSE(projected[header.indexOf(QStringLiteral("Cycles-Trig (All Cycles)"))].isEmpty());

    // The export dialog writes the same text through its Data page.
    dialogs_.fileName = folder.filePath(QStringLiteral("dialog.csv"));
    // onExec is handed the dialog when it is shown; SaveData writes the Data page's file, which is
    // then read from dialogs_.fileName.
    dialogs_.onExec = [](QDialog& dialog) {
        auto& exporter = static_cast<TQVExportDialog&>(dialog);
        EXPECT_EQ(exporter.windowTitle(), QStringLiteral("Quovale Export"));
        EXPECT_EQ(exporter.Pages()->tabText(0), QStringLiteral("Chart"));
        EXPECT_TRUE(exporter.SaveData());
    };
    // The export command opens the dialog.
    chart->Source().Commands().btnDataExport->trigger();
    QFile saved(dialogs_.fileName);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The dialog's file equals the text for the default options.
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), chart->Templates().CsvText(TQVCsvOptions()));
    // The path offered for saving is named after the symbol and the interval's minutes.
    EXPECT_TRUE(dialogs_.offeredPaths.back().endsWith(QStringLiteral("NMB 15.csv")));
}

// Charts of a folder of price files: the folder shown and chosen in the chart, and the
// intervals each file offers.
class ChartPriceFileTest : public ChartTest {
  protected:
    // Installs no tick clock, writes the sample price files into the temporary folder, and makes
    // qvdsSNText the default source, enabled and pointed at that folder.
    ChartPriceFileTest() {
        // The cast selects the overload of Install that takes a TickClock pointer.
        Platform::Install(static_cast<TickClock*>(nullptr));
        WriteSamplePriceFiles(prices_.path(), market::SastMinuteFromCivil(2024, 3, 15, 17, 0), 1);
        defaults["DataSource"] = QString::number(qvdsSNText);
        // The settings edit captures this and reads prices_ when it runs; prices_ is constructed
        // before this body runs, so its path is ready.
        editSettings = [this](TQVUserSettings& settings) {
            settings.WriteSourceStr(qvdsSNText, QStringLiteral("Folder"), prices_.path(), false);
            settings.WriteSourceInt(qvdsSNText, QStringLiteral("Enabled"), 1);
        };
    }

    // Holds the sample files and is removed with the fixture.
    QTemporaryDir prices_;
};

// Each file offers its own intervals: a daily file offers the calendar ones, and a 5-minute file
// its minutes and the days they make. When a daily file cannot serve the chart's interval, the
// chart moves to daily.
TEST_F(ChartPriceFileTest, EachFileOffersItsOwnIntervals) {
    TfrmMain& main = CreateMain();
    ASSERT_TRUE(Engine().Active(qvdsSNText));
    TfrmChart* chart = main.NewChart();
    ASSERT_EQ(chart->Model().Security().source, qvdsSNText);
    EXPECT_TRUE(chart->Source().Commands().btnSNText->isVisible());
    EXPECT_TRUE(chart->Source().Commands().itemDataPath->isVisible());
    EXPECT_EQ(chart->Source().Commands().editDataPath->text(), prices_.path());
    // The sample folder lists twelve symbols.
    EXPECT_EQ(chart->Source().Commands().cbSecurity->EntryCount(), 12);

    // A file of daily prices: the chart goes to the daily interval.
    chart->EnterSymbol(QStringLiteral("NMB"));
    EXPECT_TRUE(chart->Source().Commands().intervalButtons[qviDaily]->isEnabled());
    EXPECT_TRUE(chart->Source().Commands().intervalButtons[qviMonthly]->isEnabled());
    EXPECT_FALSE(chart->Source().Commands().intervalButtons[qviMin60]->isEnabled());
    // From the default interval, a daily file moves the chart to daily.
    EXPECT_EQ(chart->Model().Security().interval, qviDaily);
    ASSERT_TRUE(WaitForHistory(chart));
    const TQVSeries& candle = *chart->ChartSeries().candle;
    ASSERT_GT(candle.Count(), 100);
    EXPECT_EQ(chart->Frame().ChartTitle(),
              QStringLiteral("NMB - NMB.csv (Daily) - ") + candle.Label(candle.Count() - 1));
    EXPECT_EQ(chart->Frame().TabText(), QStringLiteral("NMB (D)"));

    // A file of 5-minute prices offers its own minutes and the days they make: the chart
    // keeps its interval.
    chart->EnterSymbol(QStringLiteral("EURUSD"));
    EXPECT_TRUE(chart->Source().Commands().intervalButtons[qviDaily]->isEnabled());
    EXPECT_TRUE(chart->Source().Commands().intervalButtons[qviMin5]->isEnabled());
    EXPECT_FALSE(chart->Source().Commands().intervalButtons[qviMin1]->isEnabled());
    // The 5-minute file can serve daily, so the chart stays on daily.
    EXPECT_EQ(chart->Model().Security().interval, qviDaily);
    ASSERT_TRUE(WaitForHistory(chart));
    EXPECT_EQ(chart->Frame().TabText(), QStringLiteral("EURUSD (D)"));

    // From five minutes, a file of daily prices goes to an interval it offers.
    chart->SelectInterval(qviMin5);
    ASSERT_TRUE(WaitForHistory(chart));
    chart->EnterSymbol(QStringLiteral("NMB"));
    // The daily file does not offer five minutes, so the chart goes to daily.
    EXPECT_EQ(chart->Model().Security().interval, qviDaily);

    // Another folder lists its own files.
    QTemporaryDir other;
    // This folder holds one file, XYZ, with two daily rows.
    WriteFileBytes(other.path() + QStringLiteral("/XYZ.csv"),
                   "Date,Open,High,Low,Close\n2024-03-14,1,2,0.5,1.6\n2024-03-15,1,2,0.5,1.7\n");
    // The folder picker answers with the queued path when the data path command asks.
    platform_.picker.answers.push_back(other.path());
    chart->Source().Commands().btnDataPath->trigger();
    EXPECT_EQ(chart->Source().Commands().editDataPath->text(), other.path());
    // The list now holds that folder's one file.
    EXPECT_EQ(chart->Source().Commands().cbSecurity->EntryCount(), 1);
}

// A file that cannot be charted is marked in the symbol list, with the reason as its tool tip,
// and choosing it shows the reason in the box.
TEST_F(ChartPriceFileTest, AFileThatCannotBeChartedSaysWhy) {
    // This file has text but no header row and sits in the Daily subfolder; its reason names the
    // path relative to the folder.
    WriteFileBytes(prices_.path() + QStringLiteral("/Daily/NOTES.csv"), "My broker's notes\n");
    TfrmMain& main = CreateMain();
    TfrmChart* chart = main.NewChart();
    const TQVSymbolListModel& list = chart->Source().Commands().cbSecurity->Model();
    const QString why =
        QStringLiteral("Daily/NOTES.csv has no header naming Date, Open, High, Low and Close");
    // The list is polled until the row exists and carries the reason as the tool tip of column 1.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const int row = list.RowOfCode(QStringLiteral("NOTES"));
        return row >= 0 && list.index(row, 1).data(Qt::ToolTipRole).toString() == why;
    }));
    // A file that can be charted has its file name as its tool tip.
    EXPECT_EQ(list.index(list.RowOfCode(QStringLiteral("NMB")), 1).data(Qt::ToolTipRole),
              QStringLiteral("NMB.csv"));

    chart->EnterSymbol(QStringLiteral("NOTES"));
    // The reason follows the no-history message after a blank line.
    EXPECT_EQ(Boxes(), QStringList{QStringLiteral("No data history available!\n\n") + why});
    EXPECT_EQ(chart->Frame().StatusText(), QStringLiteral("No Data!"));
}

// Rows of a file that were skipped, and the order its dates were read in, stay in the status
// line after the history arrives.
TEST_F(ChartPriceFileTest, TheStatusLineSaysWhatTheFileSkipped) {
    WriteFileBytes(prices_.path() + QStringLiteral("/BAD.csv"),
                   "Date,Open,High,Low,Close\n12/01/2026,1,2,0.5,1.5\n12/02/2026,1,2,x,1.5\n"
                   "12/03/2026,1,0.5,2,1.5\n12/04/2026,1,2,0.5,1.6\n");
    TfrmMain& main = CreateMain();
    TfrmChart* chart = main.NewChart();
    chart->EnterSymbol(QStringLiteral("BAD"));
    ASSERT_TRUE(WaitForHistory(chart));
    EXPECT_EQ(chart->ChartSeries().candle->Count(), 2);
    // The status counts the skipped rows, names the first one with its line and cause, and says
    // which order the dates were read in.
    EXPECT_EQ(chart->Frame().StatusText(),
              QStringLiteral("2 rows skipped (first at line 3: \"x\" is not a number); dates read "
                             "as MM/dd/yyyy, the order that keeps them in sequence"));
}

// The CSV export reads back as a price file: the same bars, each number as its shortest exact
// text, the projections after the last bar no bars.
TEST_F(ChartPriceFileTest, TheCsvExportReadsBackAsAPriceFile) {
    TfrmMain& main = CreateMain();
    TfrmChart* chart = main.NewChart();
    chart->EnterSymbol(QStringLiteral("EURUSD"));
    chart->SelectInterval(qviMin5);
    ASSERT_TRUE(WaitForHistory(chart));
    // A cycle box adds its own column and projection lines after the last bar.
    chart->AddIndicator(qvitCyclesTrig);
    const TQVSeries& candle = *chart->ChartSeries().candle;
    // With the default options the text is comma-separated, with the date first and then open,
    // high, low and close, as the loop below reads them.
    const QByteArray csv = chart->Templates().CsvText(TQVCsvOptions()).toUtf8();
    EXPECT_TRUE(csv.contains("Cycles-Trig"));
    // The file's prices have five decimals: none is written longer than "1.09155".
    for (const QByteArray& line : csv.split('\n').mid(1)) {
        for (const QByteArray& price : line.split(',').mid(1, 4)) {
            // Each price has at most seven characters, as in "1.09155"; projection lines have
            // empty prices and pass.
            EXPECT_LE(price.size(), 7) << line.toStdString();
        }
    }

    // Read back as price file text, the export must raise no problem and skip no row, and its
    // projection lines give no bars.
    const TQVPriceReading reading = ReadPriceText(csv);
    ASSERT_TRUE(reading.problem.isEmpty()) << reading.problem.toStdString();
    EXPECT_EQ(reading.skipped.count, 0) << reading.skipped.firstProblem.toStdString();
    ASSERT_EQ(static_cast<int>(reading.bars.size()), candle.Count());
    // This is the source file the sample folder holds for EURUSD.
    TQVPriceFile file(prices_.path() + QStringLiteral("/Intraday/EURUSD.csv"));
    ASSERT_TRUE(file.Load());
    const std::vector<PriceBar>& written = file.Bars();
    // The first and last bars read back are checked against the tail of the file: with 2000 bars
    // written and 500 charted, bar 0 matches written[1500].
    for (const size_t i : {size_t{0}, reading.bars.size() - 1}) {
        const PriceBar& source = written[written.size() - reading.bars.size() + i];
        // BarValues compares the bars by their values.
        EXPECT_EQ(BarValues(reading.bars[i]), BarValues(source)) << "bar " << i;
    }
}

// Entering a symbol without bars after one with bars clears every series, the Fourier axis label,
// the data panel and the date controls.
TEST_F(ChartPriceFileTest, ASymbolWithoutDataLeavesNothingOfThePreviousSymbol) {
    // The file has a header and no rows.
    WriteFileBytes(prices_.path() + QStringLiteral("/EMPTY.csv"), "Date,Open,High,Low,Close\n");
    TfrmMain& main = CreateMain();
    TfrmChart* chart = main.NewChart();
    chart->EnterSymbol(QStringLiteral("NMB"));
    ASSERT_TRUE(WaitForHistory(chart));
    // The data panel is turned on so its text can be checked after the switch.
    chart->Tools().Commands().btnToolDataPanel->trigger();
    chart->Chart().ReplotNow();
    const TQVChartSeries& s = chart->ChartSeries();
    // With bars, the Fourier axis carries one custom label.
    ASSERT_EQ(s.fourierAxis->CustomLabels().size(), 1);

    chart->EnterSymbol(QStringLiteral("EMPTY"));
    // The test waits until the chart is idle, then runs 50 ms of events so queued updates finish
    // before the draw.
    ASSERT_TRUE(QTest::qWaitFor([chart] { return !chart->History().IsBusy(); }, 10000));
    QTest::qWait(50);
    chart->Chart().ReplotNow();
    EXPECT_TRUE(chart->Frame().ChartTitle().endsWith(QStringLiteral(" - No Data!")))
        << chart->Frame().ChartTitle().toStdString();
    for (const TQVSeries* series :
         {static_cast<const TQVSeries*>(s.candle), static_cast<const TQVSeries*>(s.line),
          static_cast<const TQVSeries*>(s.volume)}) {
        EXPECT_EQ(series->Count(), 0) << series->Title().toStdString();
    }
    EXPECT_TRUE(s.fourierAxis->CustomLabels().isEmpty()) << "the last price of NMB";
    EXPECT_EQ(chart->Tools().DataPanel().Text(), QStringLiteral("No Data!"));
    // With no bars, the date controls are disabled and the date box shows no date.
    EXPECT_FALSE(chart->View().Commands().scrollDate->isEnabled());
    EXPECT_FALSE(chart->View().Commands().editDate->isEnabled());
    EXPECT_TRUE(chart->View().Commands().editDate->text().trimmed().isEmpty())
        << chart->View().Commands().editDate->text().toStdString();
}

}  // namespace
