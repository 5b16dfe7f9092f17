#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "mainwindow/workspacefile.h"
#include "tempdatahome.h"

namespace {

TQVStoredWorkspace TwoCharts() {
    TQVStoredWorkspace workspace;
    workspace.restoreCharts = false;
    workspace.layout = LayoutMode::Standard;
    workspace.activeChart = 1;
    TQVStoredChart first;
    first.state.source = qvdsSNText;
    first.state.symbol = QStringLiteral("A&B \"C\"");
    first.state.group = QStringLiteral("Daily");
    first.state.interval = qviWeekly;
    first.state.templateFile = QStringLiteral("QVForex.xml");
    first.state.priceStyle = 1;
    first.state.points = 120;
    first.state.atEnd = false;
    first.state.lastShown = QDateTime(QDate(2024, 3, 13), QTime(12, 5, 0));
    first.geometry = QRect(-10, 20, 640, 480);
    first.show = TQVWindowShow::Maximized;
    TQVStoredChart second;
    second.state.source = qvdsSNFeed;
    second.state.symbol = QStringLiteral("NPN");
    second.state.interval = qviMin5;
    workspace.charts = {first, second};
    return workspace;
}

void ExpectSame(const TQVStoredChart& a, const TQVStoredChart& b) {
    EXPECT_TRUE(a.state.SameSecurity(b.state));
    EXPECT_EQ(a.state.group, b.state.group);
    EXPECT_EQ(a.state.templateFile, b.state.templateFile);
    EXPECT_EQ(a.state.priceStyle, b.state.priceStyle);
    EXPECT_EQ(a.state.points, b.state.points);
    EXPECT_EQ(a.state.atEnd, b.state.atEnd);
    EXPECT_EQ(a.state.lastShown, b.state.lastShown);
    EXPECT_EQ(a.geometry, b.geometry);
    EXPECT_EQ(a.show, b.show);
}

TEST(WorkspaceFileTest, WhatIsWrittenReadsBackTheSame) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("workspace.xml"));
    const TQVStoredWorkspace written = TwoCharts();
    ASSERT_TRUE(WorkspaceFile::Write(file, written));

    QString error;
    const std::optional<TQVStoredWorkspace> read = WorkspaceFile::Read(file, &error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(read->restoreCharts, false);
    EXPECT_EQ(read->layout, LayoutMode::Standard);
    EXPECT_EQ(read->activeChart, 1);
    ASSERT_EQ(read->charts.size(), 2u);
    ExpectSame(read->charts[0], written.charts[0]);
    ExpectSame(read->charts[1], written.charts[1]);
    EXPECT_TRUE(read->charts[1].geometry.isEmpty());
    EXPECT_EQ(read->charts[1].state.priceStyle, -1);
    EXPECT_TRUE(read->charts[1].state.atEnd);
}

TEST(WorkspaceFileTest, AFileThatIsNotAWorkspaceOrHoldsAStrangeValueIsRefused) {
    const QString chart = QStringLiteral(R"(<Chart Source="0" Symbol="NPN" Interval="1" %1/>)");
    const QString workspace =
        QStringLiteral(R"(<QVWorkspace ID="QVWorkspace-v1.0" %1>%2</QVWorkspace>)");
    struct Case {
        const char* name;
        QString text;
        QString error;
    } cases[] = {
        {"not XML", QStringLiteral("<QVWorkspace"), QString()},
        {"another document", QStringLiteral("<QVUserSettings/>"),
         QStringLiteral("the file is not a workspace")},
        {"an unknown source",
         workspace.arg(QString(), QStringLiteral(R"(<Chart Source="9" Symbol="X" Interval="1"/>)")),
         QStringLiteral("Chart 1: Source \"9\" cannot be read")},
        {"no symbol",
         workspace.arg(QString(), QStringLiteral(R"(<Chart Source="0" Interval="1"/>)")),
         QStringLiteral("Chart 1: Symbol is missing")},
        {"an interval out of range",
         workspace.arg(QString(),
                       QStringLiteral(R"(<Chart Source="0" Symbol="X" Interval="-1"/>)")),
         QStringLiteral("Chart 1: Interval \"-1\" cannot be read")},
        {"a bad date",
         workspace.arg(QString(), chart.arg(QStringLiteral(R"(LastShown="yesterday")"))),
         QStringLiteral("Chart 1: LastShown \"yesterday\" cannot be read")},
        {"a bad window",
         workspace.arg(QString(), chart.arg(QStringLiteral(
                                      R"(Window="Huge" Left="0" Top="0" Width="1" Height="1")"))),
         QStringLiteral("Chart 1: Window \"Huge\" cannot be read")},
        {"a window without a size",
         workspace.arg(QString(), chart.arg(QStringLiteral(R"(Window="Normal" Left="0" Top="0")"))),
         QStringLiteral("Chart 1: Width is missing")},
        {"an active chart that is not there",
         workspace.arg(QStringLiteral(R"(ActiveChart="1")"), chart.arg(QString())),
         QStringLiteral("QVWorkspace: ActiveChart \"1\" cannot be read")},
        {"a bad switch", workspace.arg(QStringLiteral(R"(RestoreCharts="yes")"), QString()),
         QStringLiteral("QVWorkspace: RestoreCharts \"yes\" cannot be read")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(WorkspaceFile::Parse(c.text.toUtf8(), &error));
        EXPECT_FALSE(error.isEmpty());
        if (!c.error.isEmpty()) {
            EXPECT_EQ(error, c.error);
        }
    }
}

}  // namespace
