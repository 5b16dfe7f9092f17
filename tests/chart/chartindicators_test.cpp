// Indicator management in a chart window with bars: adding, removing and changing indicators, the
// indicator list and its selection, the editors of each kind and what they write into the
// definitions, hiding boxes, and selecting an overlay by clicking its line.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include "chart/toolscontroller.h"
#include "chart/trendlinecontroller.h"
#include "chartwindowfixture.h"
#include "plot/qvannotation.h"
#include "plot/qvaxis.h"
#include "plot/qvfunctionseries.h"
#include "plot/qvplot.h"
#include "widgets/colorbox.h"
#include "widgets/rangespinbox.h"
#include "widgets/ribbon.h"

namespace {

// Keeps the main window that OpenEurUsd creates, because GroupShown looks up ribbon groups through
// it; main_ stays null until OpenEurUsd has run, so GroupShown needs it to have been called first.
class ChartIndicatorsTest : public ChartFeedTest {
  protected:
    // A chart of EURUSD in 5-minute bars with the default template drawn: a moving average, and
    // a Cycles-Trig and a Trendic box.
    TfrmChart* OpenEurUsd() {
        // The address of the main window is stored here rather than in a local, since GroupShown
        // reads the ribbon through main_ after this method returns.
        main_ = &CreateWithFeeds(qvdsESignal);
        TfrmChart* chart = main_->OpenChart(qvdsESignal, QStringLiteral("EURUSD"), qviMin5);
        // A failed wait is only recorded: the chart is returned all the same, and the rest of the
        // test runs against whatever history arrived.
        EXPECT_TRUE(WaitForHistory(chart));
        // Drawing at once means the series already hold their points and pixel positions when the
        // test starts reading them.
        chart->Chart().ReplotNow();
        return chart;
    }

    // Copies every text of the indicator list in list order; the tests compare it with the
    // expected overlays-then-boxes order.
    static QStringList ListEntries(const TfrmChart* chart) {
        QStringList entries;
        const QComboBox* list = chart->Indicators().Commands().cbIndics;
        for (int i = 0; i < list->count(); ++i) {
            entries.append(list->itemText(i));
        }
        return entries;
    }

    // Entry numbers count the overlays first and the boxes after them. With the default template's
    // one overlay, entry 2 is box 1.
    static void Select(TfrmChart* chart, int entry) {
        chart->Indicators().Commands().cbIndics->setCurrentIndex(entry);
    }

    // Removes every box through the list and the "Remove" button.
    static void RemoveAllBoxes(TfrmChart* chart) {
        // Each round selects the entry right after the last overlay, which is the first box, and
        // removes it, until the model holds no boxes.
        while (chart->Model().Boxes().Count() > 0) {
            Select(chart, chart->Model().Overlays().Count());
            chart->Indicators().Commands().btnRemoveIndic->trigger();
        }
    }

    // Height of a box pane as a share of the plot, in percent. For example, three boxes each span
    // 20.
    static double BoxHeight(const TQVIndicBox& box) {
        return box.VertAxis()->EndPercent() - box.VertAxis()->StartPercent();
    }

    // Looks up a ribbon group by its caption and dereferences the result directly, so the name
    // must be one the ribbon has.
    bool GroupShown(const char* name) const {
        return main_->Bars().Find(QString::fromLatin1(name))->IsShown();
    }

    TfrmMain* main_ = nullptr;
};

TEST_F(ChartIndicatorsTest, TheListShowsOverlaysBeforeBoxesAndSelectsWhatWasAdded) {
    TfrmChart* chart = OpenEurUsd();
    const TQVIndicatorCommands& cmd = chart->Indicators().Commands();
    EXPECT_EQ(ListEntries(chart), (QStringList{QStringLiteral("Moving Average (18)"),
                                               QStringLiteral("Cycles-Trig (All Cycles)"),
                                               QStringLiteral("Trendic (36)")}));
    EXPECT_TRUE(GroupShown("Indicator"));

    // The Trendic box shows its period under "Cycles:".
    Select(chart, 2);
    // Entry 2 is the second box, index 1, because the one overlay holds entry 0.
    EXPECT_FALSE(chart->Indicators().SelectedIsOverlay());
    EXPECT_EQ(chart->Indicators().SelectedIndex(), 1);
    EXPECT_TRUE(cmd.itemPeriodIndic->isVisible());
    EXPECT_EQ(cmd.lblPeriodIndic->text(), QStringLiteral("Cycles:"));
    EXPECT_EQ(cmd.spinPeriodIndic->value(), 36);
    EXPECT_FALSE(GroupShown("Moving Average"));

    // A second overlay goes after the first one and before the boxes.
    cmd.AddItem(qvitBollinger)->trigger();
    EXPECT_EQ(cmd.cbIndics->currentIndex(), 1);
    EXPECT_EQ(cmd.cbIndics->itemText(1), QStringLiteral("Bollinger Bands (20:2)"));
    EXPECT_TRUE(chart->Indicators().SelectedIsOverlay());
    EXPECT_TRUE(GroupShown("Bollinger Bands"));
    EXPECT_FALSE(cmd.itemPeriodIndic->isVisible());
    // Adding an indicator also brings the ribbon's Edit tab to the front.
    EXPECT_EQ(main_->Ribbon().ActiveTabCaption(), QStringLiteral("Edit"));

    // The exponential average is offered too; its period is edited in the shared editor.
    cmd.AddItem(qvitExpMovingAverage)->trigger();
    EXPECT_EQ(cmd.cbIndics->currentIndex(), 2);
    EXPECT_EQ(cmd.cbIndics->itemText(2), QStringLiteral("Exponential Moving Average (18)"));
    EXPECT_TRUE(cmd.itemPeriodIndic->isVisible());
    EXPECT_EQ(cmd.spinPeriodIndic->value(), 18);

    // Without overlays, a new moving average is entry 0.
    while (chart->Model().Overlays().Count() > 0) {
        Select(chart, 0);
        cmd.btnRemoveIndic->trigger();
    }
    cmd.AddItem(qvitMovingAverage)->trigger();
    EXPECT_EQ(cmd.cbIndics->currentIndex(), 0);
    EXPECT_EQ(chart->Model().Overlays().Item(0).Indicator()->Period, 18);
    EXPECT_TRUE(GroupShown("Moving Average"));
    EXPECT_EQ(chart->Indicators()
                  .KindEditors()
                  .Editor<TQVRangeSpinBox>(QStringLiteral("spinPeriodMA"))
                  ->value(),
              18);

    // With nothing left, the group goes.
    for (int i = 0; i < 3; ++i) {
        Select(chart, 0);
        cmd.btnRemoveIndic->trigger();
    }
    EXPECT_EQ(cmd.cbIndics->count(), 0);
    EXPECT_FALSE(GroupShown("Indicator"));
}

TEST_F(ChartIndicatorsTest, AddedBoxesShareThePanesAndRemovingOneGivesTheOthersItsRoom) {
    TfrmChart* chart = OpenEurUsd();
    const TQVIndicatorCommands& cmd = chart->Indicators().Commands();
    RemoveAllBoxes(chart);
    cmd.AddItem(qvitCyclesTrig)->trigger();
    cmd.AddItem(qvitMACD)->trigger();
    cmd.AddItem(qvitRSI)->trigger();
    ASSERT_EQ(chart->Model().Boxes().Count(), 3);
    // The last box added is selected. Entry 3 is one overlay plus box index 2.
    EXPECT_EQ(cmd.cbIndics->currentIndex(), 3);
    EXPECT_EQ(ListEntries(chart).mid(1),
              (QStringList{QStringLiteral("Cycles-Trig (All Cycles)"),
                           QStringLiteral("MACD (26:12:9)"), QStringLiteral("RSI (22)")}));
    // Three boxes take 20 % each, the same value that TQVChartPanes::BoxHeight gives for a count
    // of three.
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(BoxHeight(chart->Model().Boxes().Item(i)), 20) << i;
    }
    // The last box is stacked at the bottom of the plot, where its span ends at 100 %.
    EXPECT_DOUBLE_EQ(chart->Model().Boxes().Item(2).VertAxis()->EndPercent(), 100);

    // Entry 2 is box 1, the MACD, whose three period editors hold its 26:12:9.
    Select(chart, 2);
    EXPECT_TRUE(GroupShown("MACD"));
    EXPECT_EQ(chart->Indicators()
                  .KindEditors()
                  .Editor<TQVRangeSpinBox>(QStringLiteral("spinBigPeriodMACD"))
                  ->value(),
              26);
    EXPECT_EQ(chart->Indicators()
                  .KindEditors()
                  .Editor<TQVRangeSpinBox>(QStringLiteral("spinSmallPeriodMACD"))
                  ->value(),
              12);
    EXPECT_EQ(chart->Indicators()
                  .KindEditors()
                  .Editor<TQVRangeSpinBox>(QStringLiteral("spinSignalPeriodMACD"))
                  ->value(),
              9);
    // Removing the MACD leaves two boxes. They grow to 25 % each, and the selection falls back to
    // entry 0.
    cmd.btnRemoveIndic->trigger();
    ASSERT_EQ(chart->Model().Boxes().Count(), 2);
    EXPECT_EQ(ListEntries(chart).mid(1), (QStringList{QStringLiteral("Cycles-Trig (All Cycles)"),
                                                      QStringLiteral("RSI (22)")}));
    for (int i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(BoxHeight(chart->Model().Boxes().Item(i)), 25) << i;
    }
    EXPECT_EQ(cmd.cbIndics->currentIndex(), 0);
    EXPECT_FALSE(GroupShown("MACD"));
}

TEST_F(ChartIndicatorsTest, ChangingABoxThroughItsLabelsMenuSelectsItWithTheNewKindsDefaults) {
    TfrmChart* chart = OpenEurUsd();
    const TQVIndicatorCommands& cmd = chart->Indicators().Commands();
    TQVIndicBox& trendic = chart->Model().Boxes().Item(1);
    // The signal is emitted directly rather than by clicking. The chart takes the emitting box as
    // the target of the change and gives it the indicator popup as its menu.
    emit trendic.LabelClick(&trendic);
    EXPECT_EQ(chart->Indicators().ChangeTarget(), 1);
    ASSERT_EQ(trendic.Menu(), cmd.popupIndicators);
    // The popup is closed, and the change action is then triggered directly instead of being
    // picked from the open menu.
    cmd.popupIndicators->close();
    cmd.ChangeItem(qvitRSI)->trigger();

    // The definition pointer is read once. The checks after the next two changes go through the
    // same pointer, so a change rewrites this definition rather than replacing it.
    const TQVIndicator* def = trendic.Indicator();
    EXPECT_EQ(def->Function, qvitRSI);
    EXPECT_EQ(def->Period, 22);
    EXPECT_EQ(def->Color, qvcolor::Blue);
    EXPECT_EQ(trendic.Series()->Title(), QStringLiteral("RSI (22)"));
    // The label text is the series title padded with one space on each side.
    EXPECT_EQ(trendic.Label()->Text(), QStringLiteral(" RSI (22) "));
    EXPECT_TRUE(trendic.VertAxis()->GridVisible());
    EXPECT_GT(trendic.Series()->Count(), 0);
    // The changed box is selected as entry 2: one overlay plus box index 1.
    EXPECT_EQ(cmd.cbIndics->currentIndex(), 2);
    EXPECT_EQ(cmd.cbIndics->itemText(2), QStringLiteral("RSI (22)"));
    EXPECT_TRUE(cmd.itemPeriodIndic->isVisible());
    EXPECT_EQ(cmd.lblPeriodIndic->text(), QStringLiteral("Period:"));
    EXPECT_EQ(cmd.spinPeriodIndic->value(), 22);

    // And back to a cycle kind, whose value axis has no grid.
    emit trendic.LabelClick(&trendic);
    cmd.popupIndicators->close();
    cmd.ChangeItem(qvitCyclesArray)->trigger();
    EXPECT_EQ(def->Function, qvitCyclesArray);
    EXPECT_EQ(trendic.Series()->Title(), QStringLiteral("Cycles-Array (All Cycles)"));
    EXPECT_FALSE(trendic.VertAxis()->GridVisible());
    EXPECT_TRUE(GroupShown("Cycles-Array"));
    EXPECT_FALSE(cmd.itemPeriodIndic->isVisible());

    // CCI is offered in the menu too.
    emit trendic.LabelClick(&trendic);
    cmd.popupIndicators->close();
    cmd.ChangeItem(qvitCCI)->trigger();
    EXPECT_EQ(def->Function, qvitCCI);
    // The new kind's defaults include its constant, here 0.015, as well as its period.
    EXPECT_DOUBLE_EQ(def->Constant(), 0.015);
    EXPECT_EQ(trendic.Series()->Title(), QStringLiteral("CCI (20)"));
    EXPECT_EQ(cmd.spinPeriodIndic->value(), 20);
}

TEST_F(ChartIndicatorsTest, OnlyTheSharedPeriodEditorAndTheCyclesListsWriteIntoTheDefinition) {
    TfrmChart* chart = OpenEurUsd();
    const TQVIndicatorCommands& cmd = chart->Indicators().Commands();

    // The moving average's own period editor retitles the line but keeps the definition.
    Select(chart, 0);
    // Stepped is emitted as if the spin box had been stepped. This kind-specific editor changes
    // the record's settings and its titles, but the definition keeps its period of 18.
    emit chart->Indicators()
        .KindEditors()
        .Editor<TQVRangeSpinBox>(QStringLiteral("spinPeriodMA"))
        ->Stepped(30);
    const TQVIndic& average = chart->Model().Overlays().Item(0);
    EXPECT_EQ(average.Series()->Title(), QStringLiteral("Moving Average (30)"));
    EXPECT_EQ(average.Settings().Period, 30);
    EXPECT_EQ(cmd.cbIndics->itemText(0), QStringLiteral("Moving Average (30)"));
    EXPECT_EQ(average.Indicator()->Period, 18);
    // A typed period outside the limits is not taken.
    emit chart->Indicators()
        .KindEditors()
        .Editor<TQVRangeSpinBox>(QStringLiteral("spinPeriodMA"))
        ->Typed(500);
    EXPECT_EQ(average.Settings().Period, 30);

    // The period editor every kind shares writes the RSI's period into its definition.
    cmd.AddItem(qvitRSI)->trigger();
    // The added RSI becomes box 2, which is list entry 3 behind the one overlay.
    const TQVIndicBox& rsi = chart->Model().Boxes().Item(2);
    emit cmd.spinPeriodIndic->Stepped(30);
    EXPECT_EQ(rsi.Indicator()->Period, 30);
    EXPECT_EQ(rsi.Series()->Title(), QStringLiteral("RSI (30)"));
    EXPECT_EQ(rsi.Label()->Text(), QStringLiteral(" RSI (30) "));
    EXPECT_EQ(cmd.cbIndics->itemText(3), QStringLiteral("RSI (30)"));

    // A cycles list writes the cycle mode into the definition.
    Select(chart, 1);
    // setCurrentIndex alone does not emit QComboBox::activated, so the signal is emitted by hand
    // afterwards to act like a user's choice.
    chart->Indicators()
        .KindEditors()
        .Editor<QComboBox>(QStringLiteral("cbCyclesTrig"))
        ->setCurrentIndex(2);
    emit chart->Indicators()
        .KindEditors()
        .Editor<QComboBox>(QStringLiteral("cbCyclesTrig"))
        ->activated(2);
    // Entry 1 was selected, and it is box 0, the Cycles-Trig.
    const TQVIndicBox& cycles = chart->Model().Boxes().Item(0);
    EXPECT_EQ(cycles.Indicator()->Cycles(), 2);
    EXPECT_EQ(cycles.Series()->Title(), QStringLiteral("Cycles-Trig (Bartels All)"));
    EXPECT_EQ(cycles.Label()->Text(), QStringLiteral(" Cycles-Trig (Bartels All) "));
}

TEST_F(ChartIndicatorsTest, HidingABoxPutsItsEditorsAwayAndHideAllToggles) {
    TfrmChart* chart = OpenEurUsd();
    const TQVIndicatorCommands& cmd = chart->Indicators().Commands();
    cmd.AddItem(qvitCyclesArray)->trigger();
    EXPECT_TRUE(GroupShown("Cycles-Array"));
    // The button acts on the selection, which is the Cycles-Array just added as box 2.
    cmd.btnVisIndic->trigger();
    const TQVIndicBox& array = chart->Model().Boxes().Item(2);
    EXPECT_FALSE(array.Visible());
    EXPECT_FALSE(GroupShown("Cycles-Array"));
    EXPECT_EQ(cmd.btnVisIndic->text(), QStringLiteral("Show"));
    EXPECT_EQ(cmd.btnVisIndic->toolTip(), QStringLiteral("Show this Indicator"));
    // While the selected box is hidden, its colour, width and period editors are disabled, and so
    // is Remove.
    for (QWidget* editor :
         {static_cast<QWidget*>(cmd.cbColorIndic), static_cast<QWidget*>(cmd.spinWidthIndic),
          static_cast<QWidget*>(cmd.spinPeriodIndic)}) {
        EXPECT_FALSE(editor->isEnabled());
    }
    EXPECT_FALSE(cmd.btnRemoveIndic->isEnabled());
    cmd.btnVisIndic->trigger();
    EXPECT_TRUE(array.Visible());
    EXPECT_TRUE(GroupShown("Cycles-Array"));
    EXPECT_TRUE(cmd.btnRemoveIndic->isEnabled());

    // Hide All hides every box and selects the price chart, whose group then shows in the ribbon.
    // The price pane then ends at 93 %.
    cmd.btnVisAllIndics->trigger();
    for (int i = 0; i < chart->Model().Boxes().Count(); ++i) {
        EXPECT_FALSE(chart->Model().Boxes().Item(i).Visible()) << i;
    }
    EXPECT_EQ(cmd.btnVisAllIndics->text(), QStringLiteral("Show All"));
    EXPECT_EQ(cmd.btnVisAllIndics->toolTip(), QStringLiteral("Show All Hidden Indicator Boxes"));
    EXPECT_TRUE(GroupShown("Price Chart"));
    EXPECT_FALSE(GroupShown("Cycles-Array"));
    EXPECT_EQ(cmd.btnVisIndic->text(), QStringLiteral("Show"));
    EXPECT_DOUBLE_EQ(chart->Chart().RightAxis()->EndPercent(), 93);

    // Pressing Hide All a second time shows the boxes again. The selected box's own button is back
    // to Hide.
    cmd.btnVisAllIndics->trigger();
    for (int i = 0; i < chart->Model().Boxes().Count(); ++i) {
        EXPECT_TRUE(chart->Model().Boxes().Item(i).Visible()) << i;
    }
    EXPECT_EQ(cmd.btnVisAllIndics->text(), QStringLiteral("Hide All"));
    EXPECT_FALSE(GroupShown("Price Chart"));
    EXPECT_TRUE(GroupShown("Cycles-Array"));
    EXPECT_EQ(cmd.btnVisIndic->text(), QStringLiteral("Hide"));

    // Without boxes the button does nothing.
    RemoveAllBoxes(chart);
    // With no boxes left, the button keeps its Hide All caption.
    cmd.btnVisAllIndics->trigger();
    EXPECT_EQ(cmd.btnVisAllIndics->text(), QStringLiteral("Hide All"));
}

TEST_F(ChartIndicatorsTest, AClickOnAnOverlayLineSelectsIt) {
    TfrmChart* chart = OpenEurUsd();
    // A box is selected first, so the click later in the test has to move the selection to the
    // overlay.
    Select(chart, 2);
    ASSERT_FALSE(chart->Indicators().SelectedIsOverlay());
    const TQVFunctionSeries* line = chart->Model().Overlays().Item(0).Series();
    // A point 20 from the end of the moving average is used for the click.
    const int index = line->Count() - 20;
    // The data point is turned into pixel coordinates on the surface. The values are truncated to
    // whole pixels.
    const QPoint onLine(static_cast<int>(line->XToPixel(line->X(index))),
                        static_cast<int>(line->YToPixel(line->Y(index))));
    // The same widget that ChartBarsTest::Surface finds: the child at the centre of the plot area,
    // which receives the mouse events.
    QWidget* surface = chart->Chart().childAt(chart->Chart().PlotArea().center());
    QTest::mouseMove(surface, onLine);
    // Hovering over the line already shows the pointing hand, before any click.
    EXPECT_EQ(surface->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(surface, Qt::LeftButton, {}, onLine);
    EXPECT_TRUE(chart->Indicators().SelectedIsOverlay());
    EXPECT_EQ(chart->Indicators().SelectedIndex(), 0);
    EXPECT_EQ(chart->Indicators().Commands().cbIndics->currentIndex(), 0);
    EXPECT_TRUE(GroupShown("Moving Average"));
    // Only the overlay is selected. The price pane's group stays hidden even though the click
    // point also lies inside that pane.
    EXPECT_FALSE(GroupShown("Price Chart")) << "the click belongs to the line, not the pane";
}

TEST_F(ChartIndicatorsTest, TheActiveChartLinksItsIndicatorsMenuAndTrendLineIntoTheQuickBar) {
    TfrmChart* chart = OpenEurUsd();
    QToolBar* quick = main_->Ribbon().QuickAccess();
    const TQVIndicatorCommands& indic = chart->Indicators().Commands();
    ASSERT_TRUE(quick->actions().contains(indic.subIndicatorAdd));
    QAction* trendLine = chart->Tools().TrendLines().Commands().btnToolTrendLine;
    ASSERT_TRUE(quick->actions().contains(trendLine));
    // The trend-line link is a plain button: a click switches the tool on.
    auto* link = qobject_cast<QToolButton*>(quick->widgetForAction(trendLine));
    ASSERT_NE(link, nullptr);
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(chart->Tools().TrendLines().ToolMode(), TQVToolMode::TrendLine);
    // The indicators link, unlike the trend-line link, opens its menu as soon as it is pressed.
    EXPECT_EQ(
        qobject_cast<QToolButton*>(quick->widgetForAction(indic.subIndicatorAdd))->popupMode(),
        QToolButton::InstantPopup);
}

}  // namespace
