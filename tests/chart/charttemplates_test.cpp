// The template commands of a chart window: the list, the default, deleting, saving with its
// questions, what a saved template holds, a template that cannot be read and one that asks for
// more than a chart draws.
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "chart/defaulttemplate.h"
#include "chartwindowfixture.h"
#include "deepxml.h"
#include "plot/qvaxis.h"
#include "plot/qvcandleseries.h"
#include "plot/qvfunctionseries.h"
#include "plot/qvlineseries.h"
#include "plot/qvplot.h"
#include "widgets/colorbox.h"
#include "widgets/rangespinbox.h"

namespace {

// The default template's file name. A new chart starts on it, it cannot be deleted, and its list
// entry is "QVForex", the name without ".xml".
const QString kDefault = QStringLiteral("QVForex.xml");

// Fixture on ChartTest. The recorded message boxes (platform_) and the queued input-dialog answers
// (dialogs_) used below come from that base, as do the template folder and the main window.
class ChartTemplatesTest : public ChartTest {
  protected:
    // A main window with one chart, the default template and these beside it.
    TfrmChart* CreateChart(const QStringList& others = {}) {
        // The folder is made first so the extra files can be written next to the default one.
        // mkpath also succeeds when the folder already exists.
        QDir().mkpath(TemplatePath());
        for (const QString& file : others) {
            // Each extra file is the default template with PriceStyle set to 4, so a test can tell
            // it was applied by reading PriceStyle back. TemplateText gets the base name, so
            // "Beta.XML" is written under the name "Beta".
            TQVTemplate made = DefaultTemplate(TemplatePath());
            made.PriceStyle = 4;
            WriteFileBytes(TemplatePath() + QLatin1Char('/') + file,
                           made.TemplateText(QFileInfo(file).baseName()));
        }
        // The extra files are written before CreateMain, so they are on disk before the window and
        // its chart are created.
        CreateMain();
        return Main().NewChart();
    }

    // Returns the combo box entries in display order, so a test can compare the whole list,
    // sorting included.
    static QStringList Entries(const TfrmChart* chart) {
        QStringList entries;
        const QComboBox* list = chart->Templates().Commands().cbTemplates;
        for (int i = 0; i < list->count(); ++i) {
            entries.append(list->itemText(i));
        }
        return entries;
    }

    // Chooses an entry of the list as the user does.
    static void Choose(TfrmChart* chart, const QString& entry) {
        // findText matches the exact entry text, which is the file name without its extension. A
        // miss gives -1, and the assert below reports the name.
        QComboBox* list = chart->Templates().Commands().cbTemplates;
        const int index = list->findText(entry);
        // A failing fatal assert only returns from this helper; the test itself goes on.
        ASSERT_GE(index, 0) << entry.toStdString();
        list->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, because Qt emits that signal only for
        // user interaction. It is emitted by hand so the chart reacts as it would to a click.
        emit list->activated(index);
    }
};

TEST_F(ChartTemplatesTest, TheListIsSortedIgnoringCaseAndShowsTheChartsTemplate) {
    // "notes.txt" is not an .xml file and must not be listed. The other entries sort ignoring
    // case: alpha, Beta, charlie, then QVForex, because "q" comes after "c".
    TfrmChart* chart = CreateChart({QStringLiteral("charlie.xml"), QStringLiteral("Beta.XML"),
                                    QStringLiteral("alpha.xml"), QStringLiteral("notes.txt")});
    EXPECT_EQ(Entries(chart), QStringList({"alpha", "Beta", "charlie", "QVForex"}));
    EXPECT_EQ(chart->Templates().TemplateFile(), kDefault);
    EXPECT_EQ(chart->Templates().Commands().cbTemplates->currentText(), QStringLiteral("QVForex"));
    // On the default template this action reads "Default Template" and is checked and disabled.
    // Choosing any other template flips all three.
    const QAction* makeDefault = chart->Templates().Commands().btnTemplateDefault;
    EXPECT_EQ(makeDefault->text(), QStringLiteral("Default Template"));
    EXPECT_TRUE(makeDefault->isChecked());
    EXPECT_FALSE(makeDefault->isEnabled());

    // A file whose extension is in capitals is chosen by its own name.
    Choose(chart, QStringLiteral("Beta"));
    // The stored file name keeps its capital extension, although the list shows only "Beta".
    EXPECT_EQ(chart->Templates().TemplateFile(), QStringLiteral("Beta.XML"));
    EXPECT_EQ(chart->Templates().Template().PriceStyle, 4);
    EXPECT_EQ(makeDefault->text(), QStringLiteral("Set as Default Template"));
    EXPECT_FALSE(makeDefault->isChecked());
    EXPECT_TRUE(makeDefault->isEnabled());
    EXPECT_EQ(chart->Model().Look().priceStyle, 4)
        << "the chart is rebuilt from the chosen template";

    // Making Beta.XML the default is recorded in the engine. The action then shows the default
    // state again, since the chart's template is now the default.
    chart->Templates().Commands().btnTemplateDefault->trigger();
    EXPECT_EQ(Engine().DefTemplate(), QStringLiteral("Beta.XML"));
    EXPECT_EQ(makeDefault->text(), QStringLiteral("Default Template"));
    EXPECT_FALSE(makeDefault->isEnabled());
}

TEST_F(ChartTemplatesTest, TheDefaultTemplateCannotBeDeleted) {
    TfrmChart* chart = CreateChart();
    // The chart is still on the default template, so deleting only shows an information box and
    // the file stays.
    chart->Templates().DeleteTemplate();
    EXPECT_EQ(Boxes(), QStringList({QStringLiteral("Cannot delete the Default Template!")}));
    EXPECT_EQ(platform_.boxes.Boxes()[0].kind, MessageKind::Information);
    EXPECT_TRUE(QFileInfo::exists(TemplatePath() + QLatin1Char('/') + kDefault));
}

TEST_F(ChartTemplatesTest, DeletingAskForConfirmationAndFallsBackToTheDefault) {
    TfrmChart* chart = CreateChart({QStringLiteral("Swing.xml"), QStringLiteral("Trend.xml")});
    // Trend is chosen and confirmed first. This shows that the fall-back after deleting Swing goes
    // to the default and not to the earlier choice.
    Choose(chart, QStringLiteral("Trend"));
    ASSERT_EQ(chart->Templates().TemplateFile(), QStringLiteral("Trend.xml"));

    Choose(chart, QStringLiteral("Swing"));
    // The one queued answer, No, goes to the confirmation box, so the file must survive.
    platform_.boxes.QueueAnswer(MessageAnswer::No);
    chart->Templates().DeleteTemplate();
    EXPECT_EQ(Boxes(), QStringList({QStringLiteral("Delete the chart template named \"Swing\"?")}));
    EXPECT_EQ(platform_.boxes.Boxes()[0].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(QFileInfo::exists(TemplatePath() + QStringLiteral("/Swing.xml")));

    // Yes deletes it; the chart, on a template other than the default, goes to the default.
    chart->Templates().DeleteTemplate();
    EXPECT_FALSE(QFileInfo::exists(TemplatePath() + QStringLiteral("/Swing.xml")));
    EXPECT_EQ(chart->Templates().TemplateFile(), kDefault);
    // Swing has gone from the list, and Trend, no longer chosen, stays.
    EXPECT_EQ(Entries(chart), QStringList({"QVForex", "Trend"}));
}

TEST_F(ChartTemplatesTest, SavingUnderAnExistingNameAsksAndCanBeDeclined) {
    TfrmChart* chart = CreateChart({QStringLiteral("Mine.xml")});
    const QString path = TemplatePath() + QStringLiteral("/Mine.xml");
    // The bytes are kept so that "nothing saved" can be proved by comparing the file afterwards.
    const QByteArray before = ReadFileBytes(path);

    // No asks for a name again, prefilled with the same one; Cancel then saves nothing.
    dialogs_.inputs = {QStringLiteral("Mine"), std::nullopt};
    platform_.boxes.QueueAnswer(MessageAnswer::No);
    // The action is enabled by hand, because QAction::trigger does nothing on an action that has
    // been explicitly disabled.
    chart->Templates().Commands().btnTemplateSave->setEnabled(true);
    chart->Templates().Commands().btnTemplateSave->trigger();
    ASSERT_EQ(dialogs_.asked.size(), 2u);
    EXPECT_EQ(dialogs_.asked[0].title, QStringLiteral("Save As Template"));
    EXPECT_EQ(dialogs_.asked[0].prompt,
              QStringLiteral("Please enter a descriptive name for the template:"));
    // The first prompt starts empty. The repeated prompt is prefilled with the name just typed.
    EXPECT_EQ(dialogs_.asked[0].text, QString());
    EXPECT_EQ(dialogs_.asked[1].text, QStringLiteral("Mine"));
    EXPECT_EQ(
        Boxes(),
        QStringList({QStringLiteral("A template with named \"Mine\" already exists. Overwrite the "
                                    "existing template?")}));
    // Three buttons: Yes overwrites, No asks for a name again, and Cancel stops without asking
    // again.
    EXPECT_EQ(platform_.boxes.Boxes()[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(ReadFileBytes(path), before);

    // Cancel in the question saves nothing either.
    dialogs_.asked.clear();
    // A single name is enough: Cancel in the question ends the command, so only one prompt is
    // recorded.
    dialogs_.inputs = {QStringLiteral("Mine")};
    platform_.boxes.QueueAnswer(MessageAnswer::Cancel);
    chart->Templates().SaveTemplate();
    EXPECT_EQ(dialogs_.asked.size(), 1u);
    EXPECT_EQ(ReadFileBytes(path), before);

    // Yes replaces it, and the chart uses it from now on.
    dialogs_.inputs = {QStringLiteral("Mine")};
    chart->Style().SelectStyle(qvpsCandleHiLo);
    chart->Templates().SaveTemplate();
    EXPECT_NE(ReadFileBytes(path), before);
    EXPECT_EQ(chart->Templates().TemplateFile(), QStringLiteral("Mine.xml"));
    EXPECT_EQ(chart->Templates().Template().PriceStyle, qvpsCandleHiLo);
}

TEST_F(ChartTemplatesTest, ASavedTemplateListsBoxesBeforeOverlaysAsTheyStand) {
    TfrmChart* chart = CreateChart();
    TQVIndicator average;
    average.Active = true;
    average.Visible = true;
    average.Function = qvitMovingAverage;
    average.Period = 18;
    average.Color = qvcolor::Fuchsia;
    average.Width = 1;
    // A copy of the moving average with only the function and period changed. The average becomes
    // an overlay and this one a box.
    TQVIndicator trendic = average;
    trendic.Function = qvitTrendic;
    trendic.Period = 36;
    chart->Indicators().AddOverlayRecord(average);
    TQVIndicBox& box = chart->Indicators().AddBoxRecord(trendic);
    box.SetVisible(false);  // hidden with "Hide": saved as it was built
    TQVIndicator drawn = box.Settings();
    drawn.Color = FromQColor(Qt::darkGreen);
    box.ApplyPens(drawn);  // as the colour editor does
    // Hiding the Fourier line must reach the saved FourierVisible flag.
    chart->Style().SetFourierVisible(false);

    // SaveTemplateAs takes the name directly, with no prompt and no question.
    ASSERT_TRUE(chart->Templates().SaveTemplateAs(QStringLiteral("Layout")));
    EXPECT_EQ(chart->Templates().TemplateFile(), QStringLiteral("Layout.xml"));
    EXPECT_TRUE(Entries(chart).contains(QStringLiteral("Layout")));
    // The file is loaded into a fresh template, so the checks read what was written and not the
    // chart's own copy.
    TQVTemplate saved(TemplatePath());
    saved.LoadTemplate(TemplatePath() + QStringLiteral("/Layout.xml"));
    // The box comes first although the overlay was added first. It is saved Active although
    // hidden, and with the colour that ApplyPens gave it.
    ASSERT_EQ(saved.Indicators.Count(), 2);
    EXPECT_EQ(saved.Indicators.Item(0).Function, qvitTrendic);
    EXPECT_TRUE(saved.Indicators.Item(0).Active);
    EXPECT_EQ(saved.Indicators.Item(0).Color, FromQColor(Qt::darkGreen));
    EXPECT_EQ(saved.Indicators.Item(1).Function, qvitMovingAverage);
    EXPECT_FALSE(saved.FourierVisible);
    EXPECT_EQ(chart->Model().Boxes().Count(), 1) << "saving rebuilds nothing";
}

TEST_F(ChartTemplatesTest, ASavedTemplateHoldsWhatEveryEditorOfEveryKindChanged) {
    TfrmChart* chart = CreateChart();
    const TQVIndicatorCommands& cmd = chart->Indicators().Commands();
    // Drives the colour box and width spin box shared by all kinds, through the signals they emit
    // when the user changes them. These act on the indicator just added.
    const auto general = [&cmd](const QColor& colour, int width) {
        emit cmd.cbColorIndic->ColorChosen(colour);
        emit cmd.spinWidthIndic->Stepped(width);
    };
    // The same steps as Choose: set the index, then emit activated by hand.
    const auto choose = [](QComboBox* list, int entry) {
        list->setCurrentIndex(entry);
        emit list->activated(entry);
    };
    // Each kind is added (which selects it) and changed through its editors.
    chart->AddIndicator(qvitMovingAverage);
    emit chart->Indicators()
        .KindEditors()
        .Editor<TQVRangeSpinBox>(QStringLiteral("spinPeriodMA"))
        ->Stepped(30);
    choose(chart->Indicators().KindEditors().Editor<QComboBox>(QStringLiteral("cbAvgMA")), 2);
    general(Qt::darkCyan, 3);

    chart->AddIndicator(qvitBollinger);
    emit chart->Indicators()
        .KindEditors()
        .Editor<TQVRangeSpinBox>(QStringLiteral("spinPeriodBB"))
        ->Stepped(25);
    // setValue is used here, where the other editors use their emitted signals.
    chart->Indicators()
        .KindEditors()
        .Editor<QDoubleSpinBox>(QStringLiteral("spinDeviationBB"))
        ->setValue(2.5);
    choose(chart->Indicators().KindEditors().Editor<QComboBox>(QStringLiteral("cbAvgBB")), 1);
    general(Qt::darkMagenta, 2);

    chart->AddIndicator(qvitCyclesTrig);
    choose(chart->Indicators().KindEditors().Editor<QComboBox>(QStringLiteral("cbCyclesTrig")), 3);
    general(Qt::darkBlue, 2);

    chart->AddIndicator(qvitCyclesArray);
    choose(chart->Indicators().KindEditors().Editor<QComboBox>(QStringLiteral("cbCyclesArray")), 1);
    emit chart->Indicators()
        .KindEditors()
        .Editor<TQVColorBox>(QStringLiteral("cbColorArrayFourier"))
        ->ColorChosen(Qt::darkGreen);
    emit chart->Indicators()
        .KindEditors()
        .Editor<TQVRangeSpinBox>(QStringLiteral("spinWidthArrayFourier"))
        ->Stepped(3);
    // Triggering the action toggles whether the array Fourier line is shown, and that setting must
    // be saved too.
    chart->Indicators()
        .KindEditors()
        .Editor<QAction>(QStringLiteral("btnVisArrayFourier"))
        ->trigger();

    chart->AddIndicator(qvitTrendic);
    // Trendic, RSI, Stochastic and CCI are changed only through the shared period spin box.
    emit cmd.spinPeriodIndic->Stepped(40);

    chart->AddIndicator(qvitTrueOBOS);
    general(Qt::darkGray, 4);

    chart->AddIndicator(qvitMACD);
    emit chart->Indicators()
        .KindEditors()
        .Editor<TQVRangeSpinBox>(QStringLiteral("spinBigPeriodMACD"))
        ->Stepped(34);
    emit chart->Indicators()
        .KindEditors()
        .Editor<TQVRangeSpinBox>(QStringLiteral("spinSmallPeriodMACD"))
        ->Stepped(10);
    emit chart->Indicators()
        .KindEditors()
        .Editor<TQVRangeSpinBox>(QStringLiteral("spinSignalPeriodMACD"))
        ->Stepped(7);
    emit chart->Indicators()
        .KindEditors()
        .Editor<TQVColorBox>(QStringLiteral("cbColorMACDHisto"))
        ->ColorChosen(Qt::darkYellow);
    emit chart->Indicators()
        .KindEditors()
        .Editor<TQVRangeSpinBox>(QStringLiteral("spinWidthMACDHisto"))
        ->Stepped(3);
    emit chart->Indicators()
        .KindEditors()
        .Editor<TQVColorBox>(QStringLiteral("cbColorMACDExp"))
        ->ColorChosen(Qt::darkRed);
    emit chart->Indicators()
        .KindEditors()
        .Editor<TQVRangeSpinBox>(QStringLiteral("spinWidthMACDExp"))
        ->Stepped(2);
    chart->Indicators().KindEditors().Editor<QAction>(QStringLiteral("btnVisMACDHisto"))->trigger();

    chart->AddIndicator(qvitRSI);
    emit cmd.spinPeriodIndic->Stepped(14);
    chart->AddIndicator(qvitStochastic);
    emit cmd.spinPeriodIndic->Stepped(15);
    chart->AddIndicator(qvitCCI);
    emit cmd.spinPeriodIndic->Stepped(25);
    general(Qt::magenta, 2);

    const QStringList shown = Described(chart);
    // Ten kinds were added, so ten descriptions are expected. The MACD entry shows the three
    // periods 34, 10 and 7 set above.
    ASSERT_EQ(shown.size(), 10);
    EXPECT_EQ(shown.filter(QStringLiteral("MACD (34:10:7)")).size(), 1);

    ASSERT_TRUE(chart->Templates().SaveTemplateAs(QStringLiteral("Edited")));
    const QByteArray saved = ReadFileBytes(TemplatePath() + QStringLiteral("/Edited.xml"));
    // The raw file is checked for the exact attribute text. On failure the whole file is printed.
    EXPECT_TRUE(saved.contains(R"(Function="9" Period="34")")) << saved.toStdString();

    // Applied again, the saved template draws what the chart showed.
    Choose(chart, QStringLiteral("QVForex"));
    Choose(chart, QStringLiteral("Edited"));
    // Comparing the lines of both descriptions shows the round trip kept every change made above.
    EXPECT_EQ(Lines(Described(chart)), Lines(shown));
}

TEST_F(ChartTemplatesTest, ASavedTemplateHoldsWhatThePriceEditorsSet) {
    TfrmChart* chart = CreateChart();
    chart->Style().SelectStyle(qvpsCandleStick);
    emit chart->Style().Commands().cbColorLine->ColorChosen(Qt::darkBlue);
    emit chart->Style().Commands().spinWidthLine->Stepped(3);
    emit chart->Style().Commands().cbColorCandleUp->ColorChosen(Qt::cyan);
    emit chart->Style().Commands().cbColorCandleDown->ColorChosen(Qt::darkRed);
    emit chart->Style().Commands().cbColorFourier->ColorChosen(Qt::darkGreen);
    emit chart->Style().Commands().spinWidthFourier->Stepped(4);
    emit chart->Style().Commands().cbColorVolume->ColorChosen(Qt::darkYellow);
    // The plot draws what the editors set.
    const TQVChartSeries& s = chart->ChartSeries();
    // The brace list is wrapped in parentheses because its commas would otherwise split the
    // EXPECT_EQ macro arguments.
    EXPECT_EQ(s.line->Pen(), (TQVPen{Qt::darkBlue, 3, Qt::SolidLine}));
    EXPECT_EQ(s.fourier->Pen().Color, QColor(Qt::darkGreen));
    EXPECT_EQ(s.fourier->Pen().Width, 4);
    EXPECT_EQ(s.candle->UpColor(), QColor(Qt::cyan));

    ASSERT_TRUE(chart->Templates().SaveTemplateAs(QStringLiteral("Pens")));
    TQVTemplate saved(TemplatePath());
    saved.LoadTemplate(TemplatePath() + QStringLiteral("/Pens.xml"));
    EXPECT_EQ(saved.PriceStyle, qvpsCandleStick);
    EXPECT_EQ(saved.LineColor, FromQColor(Qt::darkBlue));
    EXPECT_EQ(saved.LineWidth, 3);
    EXPECT_EQ(saved.UpColor, FromQColor(Qt::cyan));
    EXPECT_EQ(saved.DownColor, FromQColor(Qt::darkRed));
    EXPECT_EQ(saved.FourierColor, FromQColor(Qt::darkGreen));
    EXPECT_EQ(saved.FourierWidth, 4);
    EXPECT_EQ(saved.VolumeColor, FromQColor(Qt::darkYellow));

    // Applied to a new chart, the template draws and shows the same pens.
    TfrmChart* other = Main().NewChart();
    const QComboBox* list = other->Templates().Commands().cbTemplates;
    Choose(other, QStringLiteral("Pens"));
    ASSERT_EQ(list->currentText(), QStringLiteral("Pens"));
    EXPECT_EQ(other->ChartSeries().line->Pen(), (TQVPen{Qt::darkBlue, 3, Qt::SolidLine}));
    EXPECT_EQ(other->ChartSeries().fourier->Pen().Width, 4);
    // The editors of the new chart are refreshed from the applied template, not only the series.
    EXPECT_EQ(other->Style().Commands().spinWidthLine->value(), 3);
    EXPECT_EQ(other->Style().Commands().cbColorFourier->Color(), QColor(Qt::darkGreen));
}

TEST_F(ChartTemplatesTest, ATemplateThatCannotBeReadIsReportedAndStaysTheChartsChoice) {
    QDir().mkpath(TemplatePath());
    const QString path = TemplatePath() + QStringLiteral("/Broken.xml");
    // A LineColor that is not hexadecimal makes the read fail.
    const QByteArray broken = "<QVTemplate><Price LineColor=\"nothex\"/></QVTemplate>";
    WriteFileBytes(path, broken);
    // The broken file is written before the chart is created, so it is listed like any other.
    TfrmChart* chart = CreateChart();
    Choose(chart, QStringLiteral("Broken"));
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(Boxes()[0].startsWith(
        QStringLiteral("The chart template \"Broken.xml\" could not be read: ")))
        << Boxes()[0].toStdString();
    EXPECT_TRUE(Boxes()[0].endsWith(QStringLiteral("The default template is used instead.")));
    EXPECT_EQ(ReadFileBytes(path), broken);
    // The chart draws with the default template but keeps its own choice, which the workspace
    // stores.
    EXPECT_EQ(chart->Templates().Template().PriceStyle, qvpsCandleStick);
    EXPECT_EQ(chart->Templates().TemplateFile(), QStringLiteral("Broken.xml"));
    EXPECT_EQ(chart->StoredState().templateFile, QStringLiteral("Broken.xml"));
    EXPECT_EQ(chart->Templates().Commands().cbTemplates->currentText(), QStringLiteral("Broken"));

    // Mended, the file applies when it is chosen again.
    TQVTemplate mended = DefaultTemplate(TemplatePath());
    mended.PriceStyle = qvpsCandleBar;
    WriteFileBytes(path, mended.TemplateText(QStringLiteral("Broken")));
    Choose(chart, QStringLiteral("Broken"));
    // Still one box: the good file raises no new message.
    EXPECT_EQ(Boxes().size(), 1);
    EXPECT_EQ(chart->Templates().Template().PriceStyle, qvpsCandleBar);
    EXPECT_EQ(chart->Model().Look().priceStyle, qvpsCandleBar);
    EXPECT_EQ(chart->Templates().TemplateFile(), QStringLiteral("Broken.xml"));
}

TEST_F(ChartTemplatesTest, ANameThatLeavesTheFolderOrCannotBeAFileIsRefusedFirst) {
    // The symbol index beside the template folder is what "../SNIndex" would reach.
    const QString index = DataPath() + QStringLiteral("/SNIndex.xml");
    TfrmChart* chart = CreateChart();
    // The index is written after the chart exists. The folder listing taken next is what every
    // refused save must leave unchanged.
    WriteFileBytes(index, "<index/>");
    const QStringList before = QDir(TemplatePath()).entryList(QDir::Files);
    // Each case pairs a typed name with a fragment the refusal message must contain. The last name
    // is 300 characters long.
    const struct {
        QString name;
        const char* reason;
    } cases[] = {
        {QStringLiteral("../SNIndex"), "cannot hold \"/\""},
        {QStringLiteral("..\\SNIndex"), "cannot hold"},
        {QStringLiteral(".."), "cannot hold \"..\""},
        {QStringLiteral("a..b"), "cannot hold \"..\""},
        {QStringLiteral("tab\there"), "control character"},
        {QString(300, QLatin1Char('x')), "too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        platform_.boxes.Clear();
        dialogs_.asked.clear();
        // The user answers Yes to any question.
        dialogs_.inputs = {c.name, std::nullopt};
        chart->Templates().SaveTemplate();
        ASSERT_EQ(Boxes().size(), 1);
        EXPECT_TRUE(Boxes()[0].contains(QLatin1String(c.reason))) << Boxes()[0].toStdString();
        // The refusal is a plain message with only an OK button, shown before any overwrite
        // question.
        EXPECT_EQ(platform_.boxes.Boxes()[0].buttons, MessageButtons::Ok);
        // The name is asked for again, as it was typed.
        ASSERT_EQ(dialogs_.asked.size(), 2u);
        EXPECT_EQ(dialogs_.asked[1].text, c.name);
        // Neither the index nor the folder changes: no file is written under any of these names.
        EXPECT_EQ(ReadFileBytes(index), QByteArray("<index/>"));
        EXPECT_EQ(QDir(TemplatePath()).entryList(QDir::Files), before);
    }
}

TEST_F(ChartTemplatesTest, OtherOpenChartsListANewTemplateAndForgetADeletedOne) {
    TfrmChart* first = CreateChart();
    TfrmChart* second = Main().NewChart();
    ASSERT_TRUE(first->Templates().SaveTemplateAs(QStringLiteral("Fresh")));
    EXPECT_EQ(Entries(second), QStringList({"Fresh", "QVForex"}));
    // Saving from the first chart adds the entry to the second chart's list but does not switch
    // the second chart to it.
    EXPECT_EQ(second->Templates().TemplateFile(), kDefault) << "the other chart keeps its template";
    EXPECT_EQ(second->Templates().Commands().cbTemplates->currentText(), QStringLiteral("QVForex"));

    // The first chart is brought to the front before its delete; the delete is answered Yes by the
    // empty queue.
    Main().ShowChart(first);
    first->Templates().DeleteTemplate();
    // Deleting the file removes its entry from the other open chart as well.
    EXPECT_EQ(Entries(second), QStringList({"QVForex"}));
}

TEST_F(ChartTemplatesTest, ATemplateAskingForMoreThanAChartDrawsIsCutWithAMessage) {
    QDir().mkpath(TemplatePath());
    TQVTemplate huge = DefaultTemplate(TemplatePath());
    huge.Indicators.Clear();
    // 100 definitions alternate Trendic (even i) with moving averages (odd i). Periods run 10 to
    // 109, and widths are 2000000000, far beyond anything drawn.
    for (int i = 0; i < 100; ++i) {
        TQVIndicator& def = huge.Indicators.Add();
        def.Active = def.Visible = true;
        def.Function = i % 2 == 0 ? qvitTrendic : qvitMovingAverage;
        def.Period = 10 + i;
        def.Color = qvcolor::Blue;
        def.Width = 2000000000;
    }
    // The price line also asks for the same huge width, to check it is capped like the indicators.
    huge.LineWidth = 2000000000;
    WriteFileBytes(TemplatePath() + QStringLiteral("/Huge.xml"),
                   huge.TemplateText(QStringLiteral("Huge")));
    TfrmChart* chart = CreateChart();
    Choose(chart, QStringLiteral("Huge"));
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(platform_.boxes.Boxes()[0].kind, MessageKind::Warning);
    EXPECT_TRUE(Boxes()[0].contains(QStringLiteral("100 indicators"))) << Boxes()[0].toStdString();
    EXPECT_TRUE(Boxes()[0].contains(QStringLiteral("the first 32"))) << Boxes()[0].toStdString();
    EXPECT_TRUE(Boxes()[0].contains(QStringLiteral("10 pixels"))) << Boxes()[0].toStdString();
    // Of the 100, 32 are kept, overlays and boxes together.
    EXPECT_EQ(chart->Model().Overlays().Count() + chart->Model().Boxes().Count(), 32);
    // Item 0 of the boxes has Period 10, the i = 0 definition, so the earliest definitions are the
    // ones kept.
    EXPECT_EQ(chart->Model().Boxes().Item(0).Indicator()->Period, 10) << "the first ones are kept";
    // Both the indicator pen and the price line pen are capped to the 10 pixels the message names.
    EXPECT_EQ(chart->Model().Boxes().Item(0).Series()->Pen().Width, 10);
    EXPECT_EQ(chart->ChartSeries().line->Pen().Width, 10);
    // With the boxes laid out, the price axis still ends at 30 percent or more.
    EXPECT_GE(chart->Chart().RightAxis()->EndPercent(), 30);
}

TEST_F(ChartTemplatesTest, ADeeplyNestedTemplateIsReportedAndLeftAlone) {
    QDir().mkpath(TemplatePath());
    // DeeplyNestedXml builds the nesting from the given opening tag. The message must name the
    // 64-level limit, the full path and the position.
    const QByteArray deep = DeeplyNestedXml("<QVTemplate>");
    WriteFileBytes(TemplatePath() + QStringLiteral("/Deep.xml"), deep);
    TfrmChart* chart = CreateChart();
    Choose(chart, QStringLiteral("Deep"));
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(Boxes()[0].startsWith(
        QStringLiteral("The chart template \"Deep.xml\" could not be read: Chart template \"%1\": "
                       "elements nested deeper than 64 levels (line 1, column")
            .arg(TemplatePath() + QStringLiteral("/Deep.xml"))))
        << Boxes()[0].toStdString();
    // The unreadable file is left byte for byte as it was.
    EXPECT_EQ(ReadFileBytes(TemplatePath() + QStringLiteral("/Deep.xml")), deep);
}

}  // namespace
