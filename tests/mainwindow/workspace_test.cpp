#include <QAction>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "chartwindowfixture.h"
#include "deepxml.h"
#include "mainwindow/workspace.h"
#include "plot/qvseries.h"

namespace {

const QString kEnabled = QStringLiteral("Enabled");

// Daily prices of one security over count days.
QByteArray DailyFile(int count) {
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
    WorkspaceTest() {
        WriteFileBytes(prices_.path() + QStringLiteral("/ABC.csv"), DailyFile(300));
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

    static bool Shown(const QList<TfrmChart*>& charts) {
        for (const TfrmChart* chart : charts) {
            if (chart->IsLoading() || chart->PriceSeries()->Count() == 0) {
                return false;
            }
        }
        return true;
    }

    QStringList Logged(const QString& title) const {
        QStringList descriptions;
        for (const TQVLogEntry& entry : engine_->LogFile().Entries()) {
            if (entry.title.trimmed() == title) {
                descriptions.append(entry.description.trimmed());
            }
        }
        return descriptions;
    }

    TfrmChart* OpenPriceFileChart(TfrmMain& main) {
        TfrmChart* chart = main.OpenChart(qvdsSNText, QStringLiteral("ABC"), qviDaily);
        EXPECT_TRUE(PumpUntil([chart] { return Shown({chart}); }, 10000));
        return chart;
    }

    bool textEnabled_ = true;
    QTemporaryDir prices_;
};

TEST_F(WorkspaceTest, ThreeChartsOneFromEachSourceComeBackAsTheyWere) {
    ASSERT_TRUE(sim_.Started()) << sim_.Error().toStdString();
    TfrmMain& main = CreateMain();
    ASSERT_TRUE(Engine().Active(qvdsSNFeed));
    ASSERT_TRUE(Engine().Active(qvdsESignal));
    ASSERT_TRUE(Engine().Active(qvdsSNText));
    TfrmChart* line = main.OpenChart(qvdsSNFeed, QStringLiteral("EURUSD"), qviMin60);
    TfrmChart* application = main.OpenChart(qvdsESignal, QStringLiteral("GBPUSD"), qviMin15);
    TfrmChart* file = main.OpenChart(qvdsSNText, QStringLiteral("ABC"), qviDaily);
    ASSERT_TRUE(PumpUntil(
        [&] {
            return Shown({line, application, file});
        },
        20000))
        << line->StatusText().toStdString() << line->PriceSeries()->Count() << " / "
        << application->StatusText().toStdString() << application->PriceSeries()->Count() << " / "
        << file->StatusText().toStdString() << file->PriceSeries()->Count()
        << Boxes().join(QLatin1Char('\n')).toStdString();
    // The price-file chart is zoomed in and looks back at an earlier stretch.
    file->ZoomAround(0, 3);
    file->ScrollBars(-40);
    main.ShowChart(application);
    ASSERT_TRUE(platform_.boxes.Boxes().empty()) << Boxes().join('\n').toStdString();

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
    EXPECT_EQ(
        Logged(QStringLiteral("Workspace")),
        QStringList({QStringLiteral("Restoring 3 Charts"), QStringLiteral("3 Charts Restored")}));
    EXPECT_TRUE(platform_.boxes.Boxes().empty()) << Boxes().join('\n').toStdString();
}

TEST_F(WorkspaceTest, InTheStandardLayoutTheWindowsComeBackInTheirPlaces) {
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
    EXPECT_EQ(charts[0]->Interval(), qviDaily);
    EXPECT_EQ(charts[0]->geometry(), dailyPlace);
    EXPECT_EQ(charts[1]->Interval(), qviWeekly);
    EXPECT_EQ(charts[1]->geometry(), weeklyPlace);
    EXPECT_EQ(again.ActiveChart(), charts[0]);
}

TEST_F(WorkspaceTest, AChartWhoseSourceIsOffOpensEmptyAndSaysWhy) {
    ASSERT_TRUE(sim_.Started()) << sim_.Error().toStdString();
    TfrmMain& main = CreateMain();
    OpenPriceFileChart(main);
    textEnabled_ = false;

    TfrmMain& again = Restart();
    ASSERT_FALSE(Engine().Active(qvdsSNText));
    ASSERT_EQ(again.Charts().size(), 1);
    TfrmChart* chart = again.Charts()[0];
    EXPECT_EQ(chart->PriceSeries()->Count(), 0);
    EXPECT_EQ(chart->StatusText(),
              QStringLiteral("Not Restored: Sharenet DN Database is not active"));
    EXPECT_EQ(chart->TabText(), QStringLiteral("ABC (D)"));
    EXPECT_TRUE(platform_.boxes.Boxes().empty()) << Boxes().join('\n').toStdString();

    // Closed again untouched, it is kept for the start after.
    textEnabled_ = true;
    TfrmMain& third = Restart();
    ASSERT_EQ(third.Charts().size(), 1);
    EXPECT_EQ(third.Charts()[0]->Symbol(), QStringLiteral("ABC"));
    EXPECT_GT(third.Charts()[0]->PriceSeries()->Count(), 0);
}

TEST_F(WorkspaceTest, AChartWhoseSymbolIsGoneOpensEmptyAndSaysWhy) {
    WriteFileBytes(WorkspaceFile(),
                   R"(<QVWorkspace ID="QVWorkspace-v1.0" Layout="2" ActiveChart="0">)"
                   R"(<Chart Source="3" Symbol="GONE" Group="" Interval="0" Template=""/>)"
                   R"(</QVWorkspace>)");
    TfrmMain& main = CreateMain();
    ASSERT_TRUE(PumpUntil([&main] { return !main.Workspace().Restoring(); }, 10000));
    ASSERT_EQ(main.Charts().size(), 1);
    EXPECT_EQ(main.Charts()[0]->StatusText(),
              QStringLiteral("Not Restored: GONE is not listed by Sharenet DN Database"));
    EXPECT_EQ(main.Charts()[0]->PriceSeries()->Count(), 0);
    EXPECT_TRUE(platform_.boxes.Boxes().empty()) << Boxes().join('\n').toStdString();
}

TEST_F(WorkspaceTest, WithTheSwitchOffTheProgramStartsEmpty) {
    TfrmMain& main = CreateMain();
    QAction* button = main.Commands().btnRestoreCharts;
    EXPECT_EQ(button->text(), QStringLiteral("Restore charts at start-up"));
    EXPECT_TRUE(button->isChecked());
    OpenPriceFileChart(main);
    button->trigger();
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
    EXPECT_EQ(third.Charts()[0]->Symbol(), QStringLiteral("ABC"));
    EXPECT_TRUE(third.Commands().btnRestoreCharts->isChecked());
}

class RefusedWorkspaceTest : public WorkspaceTest {
  protected:
    // The file is refused as a whole, with the reason in the log and no box, and the close
    // leaves it as it was, so that nothing of it is lost.
    void ExpectRefusedAndKept(const QByteArray& text, const QString& reason) {
        WriteFileBytes(WorkspaceFile(), text);
        TfrmMain& main = CreateMain();
        EXPECT_TRUE(PumpUntil([&main] { return !main.Workspace().Restoring(); }, 1000));
        EXPECT_TRUE(main.Charts().isEmpty());
        const QStringList logged = Logged(QStringLiteral("Workspace File"));
        ASSERT_EQ(logged.size(), 1);
        EXPECT_TRUE(logged[0].startsWith(QStringLiteral("Cannot be Read (") + reason))
            << logged[0].toStdString();
        EXPECT_TRUE(platform_.boxes.Boxes().empty());

        OpenPriceFileChart(main);
        main.close();
        EXPECT_EQ(ReadFileBytes(WorkspaceFile()), text);
        EXPECT_EQ(Logged(QStringLiteral("Workspace File")).size(), 2);
    }
};

TEST_F(RefusedWorkspaceTest, AMalformedFileIsLoggedAndLeftAsItIs) {
    ExpectRefusedAndKept("<QVWorkspace ID=\"QVWorkspace-v1.0\"><Chart Source=\"3\"", QString());
}

TEST_F(RefusedWorkspaceTest, ADeeplyNestedFileIsLoggedAndLeftAsItIs) {
    ExpectRefusedAndKept(DeeplyNestedXml(R"(<QVWorkspace ID="QVWorkspace-v1.0">)"),
                         QStringLiteral("elements nested deeper than 64 levels"));
}

}  // namespace
