/*
 * Tests that WorkspaceFile writes a workspace and reads it back field for field. It also checks
 * that Parse cuts oversized files to fixed limits with notes, and refuses malformed ones with an
 * error naming where the fault lies. TwoCharts builds the round-trip fixture and ExpectSame
 * compares charts. WorkspaceText, Indicators and TrendLines assemble raw XML, so the parser's
 * limits and messages can be probed from bytes in memory. Write and Read go through a temporary
 * folder, while Serialize and Parse work on QByteArray directly.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "mainwindow/workspacefile.h"
#include "tempdatahome.h"

namespace {

// The two charts together exercise the stored fields. The first has a symbol with XML-special
// characters, a window geometry and a maximized state, but no indicators. The second leaves
// geometry, price style and position unset, and carries indicators and trend lines.
TQVStoredWorkspace TwoCharts() {
    TQVStoredWorkspace workspace;
    workspace.restoreCharts = false;
    workspace.layout = LayoutMode::Standard;
    workspace.activeChart = 1;
    TQVStoredChart first;
    first.state.source = qvdsSNText;
    // The ampersand and the quotes must survive escaping on write and unescaping on read.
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
    // Its indicators as drawn, one hidden, and two trend lines.
    TQVStoredIndicator macd;
    // MACD sets its sub and histogram colours and widths as well, so the settings compared after
    // reading include them.
    macd.settings.Active = macd.settings.Visible = true;
    macd.settings.Function = qvitMACD;
    macd.settings.Period = 34;
    macd.settings.Small = 12;
    macd.settings.Signal = 9;
    macd.settings.Color = qvcolor::Blue;
    macd.settings.Width = 2;
    macd.settings.SetSubColor(qvcolor::Black);
    macd.settings.SetSubWidth(1);
    macd.settings.HistColor = qvcolor::Red;
    macd.settings.SetHistWidth(3);
    TQVStoredIndicator bands;
    bands.settings.Active = true;
    bands.settings.Function = qvitBollinger;
    bands.settings.Period = 20;
    bands.settings.SetDeviation(2.5);
    bands.settings.SetSubWidth(1);
    // The hidden flag lives outside settings and is compared on its own in ExpectSame.
    bands.hidden = true;
    // Assigning a vector makes the optional present. The first chart's stays empty, meaning it
    // uses its template's indicators.
    second.state.indicators = std::vector<TQVStoredIndicator>{macd, bands};
    // The values follow the order ExpectSame compares: pane, colour, width, start, start value,
    // end, end value. The 250 ms start checks that milliseconds survive. The values -0.000125 and
    // 0.1 + 0.2 (0.30000000000000004 as a double) check that numbers come back bit for bit.
    second.state.trendLines = {
        {0, qvcolor::Red, 3, QDateTime(QDate(2024, 3, 12), QTime(9, 5, 0, 250)), 1.0825,
         QDateTime(QDate(2024, 3, 13), QTime(12, 0)), 1.0912},
        {1, qvcolor::Green, 1, QDateTime(QDate(2024, 3, 13), QTime(10, 0)), -0.000125,
         QDateTime(QDate(2024, 3, 14), QTime(8, 30)), 0.1 + 0.2},
    };
    workspace.charts = {first, second};
    return workspace;
}

// Compares the chart fields the file stores, streaming the index so a failure names the indicator
// or line. The ASSERTs on presence and size stop this helper before it dereferences or indexes
// past the shorter list. They return from ExpectSame only, so the calling test goes on.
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
    ASSERT_EQ(a.state.indicators.has_value(), b.state.indicators.has_value());
    if (a.state.indicators) {
        ASSERT_EQ(a.state.indicators->size(), b.state.indicators->size());
        for (std::size_t i = 0; i < a.state.indicators->size(); ++i) {
            // Indicators must come back in the order they were written.
            EXPECT_TRUE((*a.state.indicators)[i].settings == (*b.state.indicators)[i].settings)
                << i;
            EXPECT_EQ((*a.state.indicators)[i].hidden, (*b.state.indicators)[i].hidden) << i;
        }
    }
    ASSERT_EQ(a.state.trendLines.size(), b.state.trendLines.size());
    for (std::size_t i = 0; i < a.state.trendLines.size(); ++i) {
        const TQVStoredTrendLine& x = a.state.trendLines[i];
        const TQVStoredTrendLine& y = b.state.trendLines[i];
        EXPECT_EQ(x.pane, y.pane) << i;
        EXPECT_EQ(x.color, y.color) << i;
        EXPECT_EQ(x.width, y.width) << i;
        EXPECT_EQ(x.start, y.start) << i;
        EXPECT_EQ(x.startValue, y.startValue) << i;  // exactly: the shortest text reads back
        EXPECT_EQ(x.end, y.end) << i;
        EXPECT_EQ(x.endValue, y.endValue) << i;
    }
}

// A workspace file of charts of NPN, each with what more.
QByteArray WorkspaceText(int charts, const QByteArray& more, const QByteArray& attributes = {}) {
    // With no attributes the root tag ends in a space before '>', which the parser must accept.
    // Every chart has the same source, symbol and interval, so only the count and the inner text
    // vary.
    QByteArray text = R"(<QVWorkspace ID="QVWorkspace-v1.0" )" + attributes + ">";
    for (int i = 0; i < charts; ++i) {
        text += R"(<Chart Source="0" Symbol="NPN" Interval="1">)" + more + "</Chart>";
    }
    return text + "</QVWorkspace>";
}

// Each indicator gets Period i+1, so the entries of a long list differ from one another; every
// other attribute is the same.
QByteArray Indicators(int count) {
    QByteArray text = "<Indicators>";
    for (int i = 0; i < count; ++i) {
        text += QStringLiteral(R"(<Indicator Active="1" Function="12" Period="%1" )"
                               R"(Color="0000FF" Width="1" Visible="1" Style="0"/>)")
                    .arg(i + 1)
                    .toUtf8();
    }
    return text + "</Indicators>";
}

// Trend lines are bare elements with no wrapper. StartValue is the index and the width is shared
// by the whole call, so a second call with another width can append one distinct last line.
QByteArray TrendLines(int count, int width = 1) {
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        text += QStringLiteral(R"(<TrendLine Pane="0" Color="FF0000" Width="%1" )"
                               R"(Start="2024-03-12T09:00:00.000" StartValue="%2" )"
                               R"(End="2024-03-13T09:00:00.000" EndValue="2"/>)")
                    .arg(width)
                    .arg(i)
                    .toUtf8();
    }
    return text;
}

TEST(WorkspaceFileTest, WhatIsWrittenReadsBackTheSame) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("workspace.xml"));
    const TQVStoredWorkspace written = TwoCharts();
    // Write goes to a real file, so Read also covers opening and reading it.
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
    // The second chart never set geometry, price style or position. Reading back yields an empty
    // rect, -1 and true, and ExpectSame has already matched these against the written defaults.
    EXPECT_TRUE(read->charts[1].geometry.isEmpty());
    EXPECT_EQ(read->charts[1].state.priceStyle, -1);
    EXPECT_TRUE(read->charts[1].state.atEnd);
    EXPECT_FALSE(read->charts[0].state.indicators.has_value()) << "none stored: the template's";
    EXPECT_TRUE(read->notes.isEmpty());

    // The indicators in the template's form, written with a "." whatever the locale; a chart
    // without them is written as before.
    const QByteArray text = ReadFileBytes(file);
    EXPECT_TRUE(text.contains(R"(<Indicator Active="1" Function="9" Period="34" Color="0000FF" )"
                              R"(Width="2" Visible="1" Small="12" Signal="9">)"))
        << text.toStdString();
    // Bollinger writes Exponential and Deviation, and the hidden flag goes on the indicator
    // element as Hidden="1".
    EXPECT_TRUE(text.contains(R"(Exponential="0" Deviation="2.5" Hidden="1">)"))
        << text.toStdString();
    EXPECT_TRUE(text.contains(R"(<TrendLine Pane="0" Color="FF0000" Width="3" )"
                              R"(Start="2024-03-12T09:05:00.250" StartValue="1.0825" )"
                              R"(End="2024-03-13T12:00:00.000" EndValue="1.0912"/>)"))
        << text.toStdString();
}

// An absent indicators optional writes no Indicators element, and the chart element closes itself.
// Parsing that text gives back an absent optional, not an empty list.
TEST(WorkspaceFileTest, AChartWrittenBeforeIndicatorsWereStoredReadsAsItWas) {
    TQVStoredWorkspace earlier = TwoCharts();
    earlier.charts[1].state.indicators.reset();
    earlier.charts[1].state.trendLines.clear();
    const QByteArray text = WorkspaceFile::Serialize(earlier);
    EXPECT_FALSE(text.contains("Indicator"));
    EXPECT_TRUE(text.contains(R"(<Chart Source="0" Symbol="NPN" Group="" Interval="8" )"
                              R"(Template=""/>)"))
        << text.toStdString();
    const std::optional<TQVStoredWorkspace> read = WorkspaceFile::Parse(text);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->charts[1].state.indicators.has_value());
    EXPECT_TRUE(read->charts[1].state.trendLines.empty());
}

TEST(WorkspaceFileTest, AFileAskingForMoreThanIsRestoredIsCutAndTellsWhat) {
    // Each case gives the XML, the chart count kept, the first chart's indicator and trend-line
    // counts, the width of its last line and the notes expected. The limits traced are 64 charts,
    // 32 indicators, 100 trend lines and widths of 0 to 10.
    const struct {
        const char* name;
        QByteArray text;
        std::size_t charts;
        std::size_t indicators;
        std::size_t lines;
        int width;
        QStringList notes;
    } cases[] = {
        {"as many as restored",
         WorkspaceText(64, Indicators(32) + TrendLines(100, 10)),
         64,
         32,
         100,
         10,
         {}},
        {"one chart more",
         WorkspaceText(65, QByteArray()),
         64,
         0,
         0,
         0,
         {"it holds 65 charts, of which the first 64 are restored"}},
        {"ten thousand charts",
         WorkspaceText(10000, QByteArray(), R"(ActiveChart="9999")"),
         64,
         0,
         0,
         0,
         {"it holds 10000 charts, of which the first 64 are restored"}},
        {"one indicator more",
         WorkspaceText(1, Indicators(33)),
         1,
         32,
         0,
         0,
         {"Chart 1: it holds 33 indicators, of which a chart draws the first 32"}},
        {"one trend line more and a wide one",
         WorkspaceText(1, TrendLines(100) + TrendLines(1, 2000000000)),
         1,
         0,
         100,
         1,
         {"Chart 1: it holds 101 trend lines, of which the first 100 are restored"}},
        {"a line too wide",
         WorkspaceText(1, TrendLines(1, 11)),
         1,
         0,
         1,
         10,
         {"Chart 1: it asks for line widths outside 0 to 10 pixels, which are drawn within "
          "them"}},
    };
    // In the ten-thousand case ActiveChart 9999 lies beyond the 64 charts kept and reads as -1,
    // the same as no attribute. The width of 2000000000 belongs to the 101st line, which is cut,
    // so that case notes only the count and the last kept width stays 1. Width 11 is kept and
    // drawn as 10.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const std::optional<TQVStoredWorkspace> read = WorkspaceFile::Parse(c.text, &error);
        ASSERT_TRUE(read) << error.toStdString();
        ASSERT_EQ(read->charts.size(), c.charts);
        EXPECT_EQ(read->notes, c.notes);
        const TQVChartState& first = read->charts[0].state;
        // An absent indicators optional counts as zero, which is how charts without an Indicators
        // element read.
        EXPECT_EQ(first.indicators ? first.indicators->size() : 0u, c.indicators);
        ASSERT_EQ(first.trendLines.size(), c.lines);
        if (c.lines > 0) {
            EXPECT_EQ(first.trendLines.back().width, c.width);
        }
        EXPECT_EQ(read->activeChart, -1);
    }
}

TEST(WorkspaceFileTest, AFileThatIsNotAWorkspaceOrHoldsAStrangeValueIsRefused) {
    // The %1 is left open for each case's extra chart attributes.
    const QString chart = QStringLiteral(R"(<Chart Source="0" Symbol="NPN" Interval="1" %1/>)");
    const QString workspace =
        QStringLiteral(R"(<QVWorkspace ID="QVWorkspace-v1.0" %1>%2</QVWorkspace>)");
    // A chart with one trend line that has its colour, width and start.
    const QString time = QStringLiteral("2024-03-12T09:00:00.000");
    // arg(time, "%1") fills %1 with the time and %2 with a literal %1, which leaves one
    // placeholder for the rest of the trend-line attributes each case adds.
    const QString line = QStringLiteral(R"(<Chart Source="0" Symbol="X" Interval="1">)"
                                        R"(<TrendLine Color="FF0000" Width="1" Start="%1" %2/>)"
                                        R"(</Chart>)")
                             .arg(time, QStringLiteral("%1"));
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
        {"an indicator colour that is not hexadecimal",
         workspace.arg(QString(), QStringLiteral(R"(<Chart Source="0" Symbol="X" Interval="1">)"
                                                 R"(<Indicators><Indicator Function="12"/>)"
                                                 R"(<Indicator Function="6" Color="blue"/>)"
                                                 R"(</Indicators></Chart>)")),
         QStringLiteral("Chart 1: Indicator 2: the colour \"blue\" of Indicator Color is not "
                        "hexadecimal")},
        {"a trend line without its end",
         workspace.arg(QString(), line.arg(QStringLiteral(R"(Pane="0" StartValue="1")"))),
         QStringLiteral("Chart 1: TrendLine 1: End is missing")},
        {"a trend line value that is no number",
         workspace.arg(
             QString(),
             line.arg(
                 QStringLiteral(R"(Pane="0" StartValue="inf" End="%1" EndValue="1")").arg(time))),
         QStringLiteral("Chart 1: TrendLine 1: StartValue \"inf\" cannot be read")},
        {"a trend line on a pane beyond the boxes a chart draws",
         workspace.arg(
             QString(),
             line.arg(
                 QStringLiteral(R"(Pane="33" StartValue="1" End="%1" EndValue="1")").arg(time))),
         QStringLiteral("Chart 1: TrendLine 1: Pane \"33\" cannot be read")},
    };
    // Every case must fail with a non-empty error. The exact text is compared only where one is
    // given; the not-XML case gives none. Messages are prefixed by where the fault arises:
    // QVWorkspace for root attributes, then Chart n, then Indicator n or TrendLine n, each counted
    // from 1.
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
