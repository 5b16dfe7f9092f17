/*
 * Checks that the charts open when the program closes come back when it starts again in the same
 * data folder, through the workspace file written at the close. WorkspaceTest writes a folder of
 * daily prices and switches on three sources through editSettings. Restart closes the window,
 * drops the window and engine, and then builds both again with CreateMain, which rewrites the
 * settings from the fixture's current fields. Each test compares what the charts store, place,
 * draw or log before and after a restart. It also checks how the workspace file is treated when it
 * is damaged, outdated, too large or names something no longer available. The platform's box list
 * must usually stay empty, meaning no message was shown.
 */
#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "chart/defaulttemplate.h"
#include "chart/toolscontroller.h"
#include "chart/trendlinecontroller.h"
#include "chartwindowfixture.h"
#include "deepxml.h"
#include "mainwindow/workspace.h"
#include "plot/qvaxis.h"
#include "plot/qvlinetool.h"
#include "plot/qvplot.h"
#include "plot/qvseries.h"
#include "widgets/colorbox.h"
#include "widgets/rangespinbox.h"

namespace {

// The one setting name used to switch each source on or off.
const QString kEnabled = QStringLiteral("Enabled");

// Daily prices of one security over count days.
QByteArray DailyFile(int count) {
    // The CSV header line, followed by one row per day, counted on from a fixed first day. Close
    // is 100 + i%7 − i%3, so it ranges from 98 (i = 14) to 106 (i = 6); for example, i = 4 gives
    // 103. Open is close − 1, High close + 2, Low close − 2, and Volume is always 1000.
    QByteArray text = "Date,Open,High,Low,Close,Volume\n";
    const QDate first(2024, 1, 1);
    for (int i = 0; i < count; ++i) {
        const double close = 100 + (i % 7) - (i % 3);
        text += QStringLiteral("%1,%2,%3,%4,%5,1000\n")
                    .arg(first.addDays(i).toString(Qt::ISODate))
                    .arg(close - 1)
                    .arg(close + 2)
                    .arg(close - 2)
                    .arg(close)
                    .toUtf8();
    }
    return text;
}

// The program closed and started again in one data folder, with all three sources live: the
// line feed against the simulator on loopback, the data application's stand-in and a folder of
// price files.
class WorkspaceTest : public ChartFeedTest {
  protected:
    // The lambda captures this and reads textEnabled_ only when CreateMain calls it. Changing
    // textEnabled_ before a Restart therefore changes the settings that the next start reads.
    WorkspaceTest() {
        WriteFileBytes(prices_.path() + QStringLiteral("/ABC.csv"), DailyFile(300));
        // The line feed becomes the chosen data source in the settings file's Defaults.
        defaults["DataSource"] = QString::number(qvdsSNFeed);
        editSettings = [this](TQVUserSettings& settings) {
            settings.WriteSourceStr(qvdsSNFeed, QStringLiteral("Username"),
                                    QStringLiteral("trader"), false);
            settings.WriteSourceStr(qvdsSNFeed, QStringLiteral("Password"), QStringLiteral("pw"),
                                    true);
            settings.WriteSourceInt(qvdsSNFeed, kEnabled, 1);
            settings.WriteSourceInt(qvdsESignal, kEnabled, 1);
            settings.WriteSourceStr(qvdsSNText, QStringLiteral("Folder"), prices_.path(), false);
            settings.WriteSourceInt(qvdsSNText, kEnabled, textEnabled_ ? 1 : 0);
        };
        // Written into the data folder before any start, so each start of the engine finds it.
        WriteSimESignalIndex(DataPath());
    }

    QString WorkspaceFile() const { return DataPath() + QStringLiteral("/workspace.xml"); }

    // Closes the program as the user does and starts it again; returns once the restore ended.
    TfrmMain& Restart() {
        main_->close();
        main_.reset();
        DestroyEngine();
        TfrmMain& main = CreateMain();
        EXPECT_TRUE(PumpUntil([&main] { return !main.Workspace().Restoring(); }, 30000));
        return main;
    }

    // A chart counts as shown once its history has stopped loading and its price series holds at
    // least one point. An empty list counts as shown.
    static bool Shown(const QList<TfrmChart*>& charts) {
        for (const TfrmChart* chart : charts) {
            if (chart->History().IsLoading() || chart->View().PriceSeries()->Count() == 0) {
                return false;
            }
        }
        return true;
    }

    // Descriptions of the log entries with the given title, in log order, compared with
    // surrounding spaces trimmed on both title and text.
    QStringList Logged(const QString& title) const {
        QStringList descriptions;
        for (const TQVLogEntry& entry : engine_->LogFile().Entries()) {
            if (entry.title.trimmed() == title) {
                descriptions.append(entry.description.trimmed());
            }
        }
        return descriptions;
    }

    // Opens the daily chart of the price file ABC and waits up to ten seconds for it to draw.
    TfrmChart* OpenPriceFileChart(TfrmMain& main) {
        TfrmChart* chart = main.OpenChart(qvdsSNText, QStringLiteral("ABC"), qviDaily);
        EXPECT_TRUE(PumpUntil([chart] { return Shown({chart}); }, 10000));
        return chart;
    }

    // Draws a trend line on the pane of an axis with the mouse, from and to fractions of the
    // plotting area's width and of the pane's height.
    static void DrawTrendLine(TfrmChart* chart, const TQVAxis& pane, QPointF from, QPointF to) {
        // The child widget under the middle of the plotting area receives the mouse events. at()
        // maps fractions onto pixels: x over the bottom axis, y over the given pane's axis. For
        // example, an axis from pixel 100 to 600 at fraction 0.2 gives 100 + 500 × 0.2 = 200.
        QWidget* surface = chart->Chart().childAt(chart->Chart().PlotArea().center());
        const TQVAxis& bottom = *chart->Chart().BottomAxis();
        const auto at = [&](QPointF fraction) {
            return QPoint(
                bottom.StartPixel() +
                    static_cast<int>((bottom.EndPixel() - bottom.StartPixel()) * fraction.x()),
                pane.StartPixel() +
                    static_cast<int>((pane.EndPixel() - pane.StartPixel()) * fraction.y()));
        };
        QTest::mousePress(surface, Qt::LeftButton, {}, at(from));
        QTest::mouseMove(surface, at(from) + QPoint(10, 0));
        QTest::mouseMove(surface, at(to));
        QTest::mouseRelease(surface, Qt::LeftButton, {}, at(to));
    }

    // Each trend line: the pane it is on (0: the price, n: box n), its pen and its two ends.
    static QStringList TrendLinesOf(TfrmChart* chart) {
        QStringList described;
        for (const TQVLineTool* tool : chart->Tools().TrendLines().Lines()) {
            // A line on the price pane matches no box and keeps 0. When boxes share the series,
            // the last match wins.
            int pane = 0;
            for (int i = 0; i < chart->Model().Boxes().Count(); ++i) {
                if (chart->Model().Boxes().Item(i).Series() == tool->Series()) {
                    pane = i + 1;
                }
            }
            // Each end is printed with a fixed precision, x to three decimals and y to eight
            // significant digits, so the lists from before and after a restart can be compared as
            // text.
            for (const TQVTrendLine& line : tool->Lines()) {
                described.append(QStringLiteral("pane %1 pen %2/%3 from %4,%5 to %6,%7")
                                     .arg(pane)
                                     .arg(tool->Pen().Color.name())
                                     .arg(tool->Pen().Width)
                                     .arg(line.X0, 0, 'f', 3)
                                     .arg(line.Y0, 0, 'g', 8)
                                     .arg(line.X1, 0, 'f', 3)
                                     .arg(line.Y1, 0, 'g', 8));
            }
        }
        return described;
    }

    QString TemplatePath() const { return DataPath() + QStringLiteral("/Templates"); }

    // Read by the settings lambda at every CreateMain, not just at construction.
    bool textEnabled_ = true;
    // Lives for the whole test, so the price folder outlasts every restart within it.
    QTemporaryDir prices_;
};

TEST_F(WorkspaceTest, ThreeChartsOneFromEachSourceComeBackAsTheyWere) {
    // Two of the three sources depend on the simulator, so the test cannot go on without it.
    ASSERT_TRUE(sim_.Started()) << sim_.Error().toStdString();
    TfrmMain& main = CreateMain();
    ASSERT_TRUE(Engine().Active(qvdsSNFeed));
    ASSERT_TRUE(Engine().Active(qvdsESignal));
    ASSERT_TRUE(Engine().Active(qvdsSNText));
    TfrmChart* line = main.OpenChart(qvdsSNFeed, QStringLiteral("EURUSD"), qviMin60);
    TfrmChart* application = main.OpenChart(qvdsESignal, QStringLiteral("GBPUSD"), qviMin15);
    TfrmChart* file = main.OpenChart(qvdsSNText, QStringLiteral("ABC"), qviDaily);
    // Waits up to twenty seconds for all three charts. On failure it prints each chart's status
    // and point count, and any boxes shown.
    ASSERT_TRUE(PumpUntil(
        [&] {
            return Shown({line, application, file});
        },
        20000))
        << line->Frame().StatusText().toStdString() << line->View().PriceSeries()->Count() << " / "
        << application->Frame().StatusText().toStdString()
        << application->View().PriceSeries()->Count() << " / "
        << file->Frame().StatusText().toStdString() << file->View().PriceSeries()->Count()
        << Boxes().join(QLatin1Char('\n')).toStdString();
    // The price-file chart is zoomed in and looks back at an earlier stretch.
    file->View().ZoomAround(0, 3);
    file->View().ScrollBars(-40);
    // Makes the second chart active, which the check at 319 expects to come back.
    main.ShowChart(application);
    ASSERT_TRUE(platform_.boxes.Boxes().empty()) << Boxes().join('\n').toStdString();

    // The stored states are taken in the window's chart order, the same order in which the
    // restored charts are compared.
    std::vector<TQVChartState> before;
    for (const TfrmChart* chart : main.Charts()) {
        before.push_back(chart->StoredState());
    }
    ASSERT_EQ(before.size(), 3u);
    ASSERT_FALSE(before[2].atEnd);
    ASSERT_TRUE(before[2].lastShown.isValid());

    TfrmMain& again = Restart();
    const QList<TfrmChart*> charts = again.Charts();
    ASSERT_EQ(charts.size(), 3);
    EXPECT_TRUE(Shown(charts));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TQVChartState now = charts[i]->StoredState();
        EXPECT_TRUE(now.SameSecurity(before[i]));
        EXPECT_EQ(now.group, before[i].group);
        EXPECT_EQ(now.templateFile, before[i].templateFile);
        EXPECT_EQ(now.priceStyle, before[i].priceStyle);
        EXPECT_EQ(now.points, before[i].points);
        EXPECT_EQ(now.atEnd, before[i].atEnd);
        EXPECT_EQ(now.lastShown, before[i].lastShown);
    }
    EXPECT_EQ(again.ActiveChart(), charts[1]);
    // The restore logs exactly two Workspace entries, a start and an end, both with the chart
    // count.
    EXPECT_EQ(
        Logged(QStringLiteral("Workspace")),
        QStringList({QStringLiteral("Restoring 3 Charts"), QStringLiteral("3 Charts Restored")}));
    EXPECT_TRUE(platform_.boxes.Boxes().empty()) << Boxes().join('\n').toStdString();
}

TEST_F(WorkspaceTest, InTheStandardLayoutTheWindowsComeBackInTheirPlaces) {
    // In the standard layout the charts are separate windows, so each chart's geometry is expected
    // to be restored exactly.
    defaults["Layout"] = QString::number(static_cast<int>(LayoutMode::Standard));
    TfrmMain& main = CreateMain();
    TfrmChart* daily = OpenPriceFileChart(main);
    TfrmChart* weekly = main.OpenChart(qvdsSNText, QStringLiteral("ABC"), qviWeekly);
    ASSERT_TRUE(PumpUntil([weekly] { return Shown({weekly}); }, 10000));
    const QRect dailyPlace(10, 12, 420, 300);
    const QRect weeklyPlace(300, 150, 500, 340);
    daily->setGeometry(dailyPlace);
    weekly->setGeometry(weeklyPlace);
    main.ShowChart(daily);

    TfrmMain& again = Restart();
    const QList<TfrmChart*> charts = again.Charts();
    ASSERT_EQ(charts.size(), 2);
    EXPECT_EQ(charts[0]->Model().Security().interval, qviDaily);
    EXPECT_EQ(charts[0]->geometry(), dailyPlace);
    EXPECT_EQ(charts[1]->Model().Security().interval, qviWeekly);
    EXPECT_EQ(charts[1]->geometry(), weeklyPlace);
    EXPECT_EQ(again.ActiveChart(), charts[0]);
}

TEST_F(WorkspaceTest, AChartWhoseSourceIsOffOpensEmptyAndSaysWhy) {
    ASSERT_TRUE(sim_.Started()) << sim_.Error().toStdString();
    TfrmMain& main = CreateMain();
    OpenPriceFileChart(main);
    // Takes effect at the CreateMain inside Restart, which starts the engine with the price folder
    // switched off.
    textEnabled_ = false;

    TfrmMain& again = Restart();
    ASSERT_FALSE(Engine().Active(qvdsSNText));
    ASSERT_EQ(again.Charts().size(), 1);
    TfrmChart* chart = again.Charts()[0];
    EXPECT_EQ(chart->View().PriceSeries()->Count(), 0);
    // The chart is still created, with no points. Its status gives the reason, and its tab still
    // names the symbol and interval.
    EXPECT_EQ(chart->Frame().StatusText(),
              QStringLiteral("Not Restored: Sharenet DN Database is not active"));
    EXPECT_EQ(chart->Frame().TabText(), QStringLiteral("ABC (D)"));
    EXPECT_TRUE(platform_.boxes.Boxes().empty()) << Boxes().join('\n').toStdString();

    // Closed again untouched, it is kept for the start after.
    textEnabled_ = true;
    // Since the empty chart was not changed, the close keeps its entry, and with the source back
    // on it loads again.
    TfrmMain& third = Restart();
    ASSERT_EQ(third.Charts().size(), 1);
    EXPECT_EQ(third.Charts()[0]->Model().Security().symbol, QStringLiteral("ABC"));
    EXPECT_GT(third.Charts()[0]->View().PriceSeries()->Count(), 0);
}

TEST_F(WorkspaceTest, AChartWhoseSymbolIsGoneOpensEmptyAndSaysWhy) {
    // Written before the first start, so the restore reads a chart whose symbol the price folder
    // does not list.
    WriteFileBytes(WorkspaceFile(),
                   R"(<QVWorkspace ID="QVWorkspace-v1.0" Layout="2" ActiveChart="0">)"
                   R"(<Chart Source="3" Symbol="GONE" Group="" Interval="0" Template=""/>)"
                   R"(</QVWorkspace>)");
    TfrmMain& main = CreateMain();
    ASSERT_TRUE(PumpUntil([&main] { return !main.Workspace().Restoring(); }, 10000));
    ASSERT_EQ(main.Charts().size(), 1);
    EXPECT_EQ(main.Charts()[0]->Frame().StatusText(),
              QStringLiteral("Not Restored: GONE is not listed by Sharenet DN Database"));
    EXPECT_EQ(main.Charts()[0]->View().PriceSeries()->Count(), 0);
    EXPECT_TRUE(platform_.boxes.Boxes().empty()) << Boxes().join('\n').toStdString();
}

// The restore switch is a checked command that starts out on.
TEST_F(WorkspaceTest, WithTheSwitchOffTheProgramStartsEmpty) {
    TfrmMain& main = CreateMain();
    QAction* button = main.Commands().btnRestoreCharts;
    EXPECT_EQ(button->text(), QStringLiteral("Restore charts at start-up"));
    EXPECT_TRUE(button->isChecked());
    OpenPriceFileChart(main);
    button->trigger();
    // The settings file is read right after the switch is turned off. The check at 400 expects no
    // "Restore" text in it, while the check at 397 still expects the off state to be back after
    // the restart.
    const QByteArray settings = ReadFileBytes(DataPath() + QStringLiteral("/qvu.xml"));

    TfrmMain& again = Restart();
    EXPECT_TRUE(again.Charts().isEmpty());
    EXPECT_FALSE(again.Commands().btnRestoreCharts->isChecked());
    EXPECT_EQ(Logged(QStringLiteral("Workspace")),
              QStringList{QStringLiteral("Charts Not Restored: switched off")});
    EXPECT_FALSE(settings.contains("Restore")) << "the settings file keeps its records";

    // Switched on again, the chart open at the close comes back.
    again.Commands().btnRestoreCharts->trigger();
    OpenPriceFileChart(again);
    TfrmMain& third = Restart();
    ASSERT_EQ(third.Charts().size(), 1);
    EXPECT_EQ(third.Charts()[0]->Model().Security().symbol, QStringLiteral("ABC"));
    EXPECT_TRUE(third.Commands().btnRestoreCharts->isChecked());
}

// A workspace file that is refused as a whole must not be overwritten by the next close.
class RefusedWorkspaceTest : public WorkspaceTest {
  protected:
    // The file is refused as a whole, with the reason in the log and no box, and the close
    // leaves it as it was, so that nothing of it is lost.
    void ExpectRefusedAndKept(const QByteArray& text, const QString& reason) {
        WriteFileBytes(WorkspaceFile(), text);
        TfrmMain& main = CreateMain();
        // A refused file should end the restore almost at once, hence the short wait.
        EXPECT_TRUE(PumpUntil([&main] { return !main.Workspace().Restoring(); }, 1000));
        EXPECT_TRUE(main.Charts().isEmpty());
        const QStringList logged = Logged(QStringLiteral("Workspace File"));
        ASSERT_EQ(logged.size(), 1);
        // A reason that is an empty string matches any text after "Cannot be Read (".
        EXPECT_TRUE(logged[0].startsWith(QStringLiteral("Cannot be Read (") + reason))
            << logged[0].toStdString();
        EXPECT_TRUE(platform_.boxes.Boxes().empty());

        // A chart is opened and the window closed. The file must still hold exactly its old bytes,
        // and the close adds a second Workspace File entry to the log.
        OpenPriceFileChart(main);
        main.close();
        EXPECT_EQ(ReadFileBytes(WorkspaceFile()), text);
        EXPECT_EQ(Logged(QStringLiteral("Workspace File")).size(), 2);
    }
};

TEST_F(RefusedWorkspaceTest, AMalformedFileIsLoggedAndLeftAsItIs) {
    // The text stops inside an open tag, so it is not well-formed XML.
    ExpectRefusedAndKept("<QVWorkspace ID=\"QVWorkspace-v1.0\"><Chart Source=\"3\"", QString());
}

TEST_F(RefusedWorkspaceTest, ADeeplyNestedFileIsLoggedAndLeftAsItIs) {
    // The refusal names the nesting limit of 64 levels.
    ExpectRefusedAndKept(DeeplyNestedXml(R"(<QVWorkspace ID="QVWorkspace-v1.0">)"),
                         QStringLiteral("elements nested deeper than 64 levels"));
}

TEST_F(WorkspaceTest, EditedIndicatorsAndTrendLinesComeBackAfterARestart) {
    TfrmMain& main = CreateMain();
    TfrmChart* chart = OpenPriceFileChart(main);
    const TQVIndicatorCommands& indic = chart->Indicators().Commands();
    // The template's moving average gets another period and colour, its Trendic box goes, an RSI
    // and a MACD box come, and the Cycles-Trig box is hidden.
    ASSERT_EQ(Described(chart).size(), 3);
    // Each emitted Stepped or ColorChosen signal stands in for the user's change to the editor of
    // the entry selected in cbIndics.
    indic.cbIndics->setCurrentIndex(0);
    emit chart->Indicators()
        .KindEditors()
        .Editor<TQVRangeSpinBox>(QStringLiteral("spinPeriodMA"))
        ->Stepped(40);
    emit indic.cbColorIndic->ColorChosen(Qt::darkGreen);
    indic.cbIndics->setCurrentIndex(2);
    ASSERT_TRUE(indic.cbIndics->currentText().startsWith(QStringLiteral("Trendic")));
    // One entry is removed and two are added. The hidden one stays, so the checks at 489 expect 3
    // − 1 + 2 = 4 descriptions.
    indic.btnRemoveIndic->trigger();
    chart->AddIndicator(qvitRSI);
    emit indic.spinPeriodIndic->Stepped(30);
    chart->AddIndicator(qvitMACD);
    emit chart->Indicators()
        .KindEditors()
        .Editor<TQVRangeSpinBox>(QStringLiteral("spinBigPeriodMACD"))
        ->Stepped(34);
    emit chart->Indicators()
        .KindEditors()
        .Editor<TQVRangeSpinBox>(QStringLiteral("spinWidthMACDHisto"))
        ->Stepped(3);
    indic.cbIndics->setCurrentIndex(1);
    ASSERT_TRUE(indic.cbIndics->currentText().startsWith(QStringLiteral("Cycles-Trig")));
    indic.btnVisIndic->trigger();
    // Replots at once so that the axes' pixel ranges are current before DrawTrendLine maps
    // fractions onto them.
    chart->Chart().ReplotNow();

    // A red line of width 3 on the price, and a line on the RSI box.
    const TQVTrendLineCommands& lineCmd = chart->Tools().TrendLines().Commands();
    lineCmd.btnToolTrendLine->trigger();
    DrawTrendLine(chart, *chart->Chart().RightAxis(), {0.2, 0.3}, {0.7, 0.6});
    emit lineCmd.cbColorTrendLine->ColorChosen(Qt::red);
    emit lineCmd.spinWidthTrendLine->Stepped(3);
    const TQVIndicBox& rsi = chart->Model().Boxes().Item(1);
    // The tool is started again for the second line. The axis entry is then picked and activated
    // emitted by hand, because setCurrentIndex alone does not emit activated in Qt.
    lineCmd.btnToolTrendLine->trigger();
    const int entry = lineCmd.cbAxisTrendLine->findText(rsi.Series()->Title());
    // The entry for the RSI box must come after entry 0.
    ASSERT_GT(entry, 0);
    lineCmd.cbAxisTrendLine->setCurrentIndex(entry);
    emit lineCmd.cbAxisTrendLine->activated(entry);
    DrawTrendLine(chart, *rsi.VertAxis(), {0.4, 0.2}, {0.9, 0.8});
    const QStringList indicators = Described(chart);
    const QStringList lines = TrendLinesOf(chart);
    ASSERT_EQ(indicators.size(), 4);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("pane 0 pen #ff0000/3")))
        << lines[0].toStdString();
    // The RSI box is box 1 of the model, so TrendLinesOf reports it as pane 2.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("pane 2 "))) << lines[1].toStdString();

    TfrmMain& again = Restart();
    ASSERT_EQ(again.Charts().size(), 1);
    TfrmChart* restored = again.Charts()[0];
    ASSERT_TRUE(Shown({restored}));
    EXPECT_EQ(Lines(Described(restored)), Lines(indicators));
    EXPECT_EQ(Lines(TrendLinesOf(restored)), Lines(lines));
    EXPECT_TRUE(platform_.boxes.Boxes().empty()) << Boxes().join('\n').toStdString();

    // Closed again at once, the chart keeps them for the start after.
    TfrmMain& third = Restart();
    ASSERT_EQ(third.Charts().size(), 1);
    EXPECT_EQ(Lines(Described(third.Charts()[0])), Lines(indicators));
    EXPECT_EQ(Lines(TrendLinesOf(third.Charts()[0])), Lines(lines));
}

TEST_F(WorkspaceTest, AWorkspaceWrittenBeforeIndicatorsWereKeptDrawsTheTemplate) {
    TfrmMain& main = CreateMain();
    TfrmChart* chart = OpenPriceFileChart(main);
    const QStringList fromTemplate = Described(chart);
    chart->AddIndicator(qvitRSI);
    // The window is already closed here, so the rest of Restart is done by hand below. That keeps
    // the edited file exactly as the next start will find it.
    main.close();
    // The file as an earlier version wrote it: a chart element without children.
    QString text = QString::fromUtf8(ReadFileBytes(WorkspaceFile()));
    // The pattern takes the attributes of the opening Chart tag and, greedily, everything up to
    // the last closing tag. With one chart, that turns its element into a self-closing tag without
    // children.
    text.replace(QRegularExpression(QStringLiteral("<Chart ([^>]*[^/])>.*</Chart>"),
                                    QRegularExpression::DotMatchesEverythingOption),
                 QStringLiteral("<Chart \\1/>"));
    ASSERT_FALSE(text.contains(QStringLiteral("Indicator"))) << text.toStdString();
    WriteFileBytes(WorkspaceFile(), text.toUtf8());
    main_.reset();
    DestroyEngine();

    TfrmMain& again = CreateMain();
    ASSERT_TRUE(PumpUntil([&again] { return !again.Workspace().Restoring(); }, 30000));
    ASSERT_EQ(again.Charts().size(), 1);
    // With no indicators in the file, the chart draws the template's own set, not the RSI added
    // before the close.
    EXPECT_EQ(Lines(Described(again.Charts()[0])), Lines(fromTemplate));
}

TEST_F(WorkspaceTest, ATemplateThatCannotBeReadStaysTheChartsChoiceUntilItIsMended) {
    QDir().mkpath(TemplatePath());
    const QString path = TemplatePath() + QStringLiteral("/Swing.xml");
    TQVTemplate swing = DefaultTemplate(TemplatePath());
    swing.PriceStyle = qvpsCandleBar;
    // A readable template with candle bars, so the mended template can be told apart from the
    // default at 559.
    WriteFileBytes(path, swing.TemplateText(QStringLiteral("Swing")));
    TfrmMain& main = CreateMain();
    TfrmChart* chart = OpenPriceFileChart(main);
    const int entry = chart->Templates().Commands().cbTemplates->findText(QStringLiteral("Swing"));
    chart->Templates().Commands().cbTemplates->setCurrentIndex(entry);
    emit chart->Templates().Commands().cbTemplates->activated(entry);
    ASSERT_EQ(chart->Templates().TemplateFile(), QStringLiteral("Swing.xml"));

    // Damaged while the program is closed, it is reported and the default drawn in its place.
    main.close();
    // Damaged on disk between the close and the next start.
    WriteFileBytes(path, "<QVTemplate><Price UpColor=\"green\"/></QVTemplate>");
    TfrmMain& again = Restart();
    ASSERT_EQ(again.Charts().size(), 1);
    // Exactly one box names the unreadable template. The chart still keeps Swing.xml as its
    // choice, so the file name survives for the next start.
    EXPECT_EQ(Boxes().filter(QStringLiteral("\"Swing.xml\" could not be read")).size(), 1)
        << Boxes().join('\n').toStdString();
    EXPECT_EQ(again.Charts()[0]->Templates().TemplateFile(), QStringLiteral("Swing.xml"));

    // Mended, it applies at the next start.
    WriteFileBytes(path, swing.TemplateText(QStringLiteral("Swing")));
    TfrmMain& third = Restart();
    ASSERT_EQ(third.Charts().size(), 1);
    EXPECT_EQ(third.Charts()[0]->Templates().TemplateFile(), QStringLiteral("Swing.xml"));
    EXPECT_EQ(third.Charts()[0]->Templates().Template().PriceStyle, qvpsCandleBar);
}

TEST_F(WorkspaceTest, AFileAskingForTooMuchIsCutToWhatAChartAndTheProgramDraw) {
    // 200 charts, the first with 100 indicators and a trend line 2 000 000 000 pixels wide.
    QDir().mkpath(TemplatePath());
    TQVTemplate plain = DefaultTemplate(TemplatePath());
    // A template with no indicators, so every overlay on the first chart comes from the workspace
    // file.
    plain.Indicators.Clear();
    WriteFileBytes(TemplatePath() + QStringLiteral("/Plain.xml"),
                   plain.TemplateText(QStringLiteral("Plain")));
    QByteArray indicators;
    for (int i = 0; i < 100; ++i) {
        // Periods run from 10 to 109, one per indicator, so the kept ones can be identified by
        // their period.
        indicators += QStringLiteral(R"(<Indicator Active="1" Function="1" Period="%1" )"
                                     R"(Color="0000FF" Width="1" Visible="1" Weighted="0" )"
                                     R"(WeightedIndex="0"/>)")
                          .arg(10 + i)
                          .toUtf8();
    }
    const QByteArray chart =
        R"(<Chart Source="3" Symbol="ABC" Group="" Interval="0" Template="Plain.xml">)";
    QByteArray text = R"(<QVWorkspace ID="QVWorkspace-v1.0" Layout="2" ActiveChart="-1">)";
    text += chart + "<Indicators>" + indicators + "</Indicators>" +
            R"(<TrendLine Pane="0" Color="FF0000" Width="2000000000" )"
            R"(Start="2024-02-01T00:00:00.000" StartValue="100" )"
            R"(End="2024-03-01T00:00:00.000" EndValue="104"/></Chart>)";
    // The others wait, empty, for a symbol the folder does not list, which keeps the test quick.
    for (int i = 1; i < 200; ++i) {
        // Each of these charts uses a symbol the price folder does not list, so it opens empty
        // without loading prices.
        text += R"(<Chart Source="3" Symbol="GONE" Group="" Interval="0" Template="Plain.xml"/>)";
    }
    text += "</QVWorkspace>";
    WriteFileBytes(WorkspaceFile(), text);

    TfrmMain& main = CreateMain();
    // The long wait allows for all the charts that are kept being created.
    ASSERT_TRUE(PumpUntil([&main] { return !main.Workspace().Restoring(); }, 120000));
    // Only 64 of the 200 charts are opened.
    EXPECT_EQ(main.Charts().size(), 64);
    TfrmChart* first = main.Charts()[0];
    // Only 32 of the 100 indicators are kept, taken in file order. Item 31 therefore has period 10
    // + 31 = 41.
    EXPECT_EQ(first->Model().Overlays().Count(), 32);
    EXPECT_EQ(first->Model().Overlays().Item(31).Settings().Period, 41)
        << "the first ones are kept";
    ASSERT_EQ(first->Tools().TrendLines().Lines().size(), 1);
    // The width of 2 000 000 000 is cut to 10.
    EXPECT_EQ(first->Tools().TrendLines().Lines()[0]->Pen().Width, 10);
    // Each cut is logged under Workspace File with the count or width that was asked for.
    const QString logged = Logged(QStringLiteral("Workspace File")).join(QLatin1Char('\n'));
    EXPECT_TRUE(logged.contains(QStringLiteral("200 charts"))) << logged.toStdString();
    EXPECT_TRUE(logged.contains(QStringLiteral("100 indicators"))) << logged.toStdString();
    EXPECT_TRUE(logged.contains(QStringLiteral("10 pixels"))) << logged.toStdString();
}

}  // namespace
