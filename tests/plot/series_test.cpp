// The series' value lists, update brackets and hand-over to the drawing.
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "plot/qvcandleseries.h"
#include "plot/qvlineseries.h"
#include "plotfixture.h"

namespace {

class SeriesTest : public PlotFixture {};

// FillBars gives x = 200 .. 499; the three bars added after it make x = 200 .. 502 before the
// deletion.
TEST_F(SeriesTest, LocateXAfterDeleteFirst) {
    auto* candles = new TQVCandleSeries(plot);
    FillBars(*candles, 300, 200);  // x = 200 .. 499
    candles->BeginUpdate();
    for (int x = 500; x < 503; ++x) {
        candles->AddOhlc(x, {1, 2, 0.5, 1.5}, QString());
    }
    // Deleting the three oldest bars inside the same bracket leaves x = 203 .. 502, still 300
    // bars, so x = 350 sits at index 350 - 203 = 147.
    candles->DeleteFirst(3);
    candles->EndUpdate();

    ASSERT_EQ(candles->Count(), 300);
    struct Case {
        double x;
        int index;
    };
    // LocateX answers only exact positions: x deleted (200 .. 202), never added (503) or between
    // two bars (350.5) gives -1.
    for (const Case c : {Case{203, 0}, Case{202, -1}, Case{200, -1}, Case{502, 299}, Case{503, -1},
                         Case{350, 147}, Case{350.5, -1}}) {
        EXPECT_EQ(candles->LocateX(c.x), c.index) << c.x;
    }
    EXPECT_EQ(candles->Label(0), QStringLiteral("bar 203"));
    EXPECT_EQ(candles->Ohlc(299), (TQVOhlc{1, 2, 0.5, 1.5}));
}

TEST_F(SeriesTest, LocateXFindsPositionsThatAreNotConsecutive) {
    auto* line = new TQVLineSeries(plot);
    for (double x : {0.0, 2.0, 3.0, 7.0, 20.0}) {
        line->AddXY(x, x);
    }
    EXPECT_EQ(line->LocateX(7), 3);
    EXPECT_EQ(line->LocateX(5), -1);
    // 5.4 lies 1.6 from x = 7 (index 3) and 2.4 from x = 3 (index 2), so index 3 wins, even though
    // LocateX(5) finds nothing.
    EXPECT_EQ(line->NearestIndex(5.4), 3);
    // Values beyond either end give the first or the last index rather than -1.
    EXPECT_EQ(line->NearestIndex(-10), 0);
    EXPECT_EQ(line->NearestIndex(99), 4);
}

TEST_F(SeriesTest, AFillInOneBracketReachesTheDrawingInOnePass) {
    auto* line = new TQVLineSeries(plot);
    QSignalSpy changed(line, &TQVSeries::DataChanged);
    line->BeginUpdate();
    line->BeginUpdate();  // brackets nest
    for (int i = 0; i < 100000; ++i) {
        line->AddXY(i, i % 97, QString());
    }
    // Closing the inner bracket neither emits DataChanged nor fills the container; only the
    // outermost EndUpdate does, once for all 100000 points.
    line->EndUpdate();
    EXPECT_EQ(line->ContainerFillCount(), 0);
    EXPECT_EQ(changed.count(), 0);
    line->EndUpdate();
    EXPECT_EQ(line->ContainerFillCount(), 1);
    EXPECT_EQ(changed.count(), 1);

    // The fill count stays at 1, so a draw without new changes does not hand the data over again.
    plot.ReplotNow();  // nothing changed since: no second pass
    EXPECT_EQ(line->ContainerFillCount(), 1);
    EXPECT_EQ(line->Count(), 100000);
}

TEST_F(SeriesTest, ChangesOutsideABracketAreHandedOverAtTheNextDraw) {
    auto* line = new TQVLineSeries(plot);
    QSignalSpy changed(line, &TQVSeries::DataChanged);
    for (int i = 0; i < 10; ++i) {
        line->AddXY(i, i);
    }
    // Without a bracket every AddXY emits DataChanged on its own, but the hand-over waits for the
    // draw and then happens once for all ten.
    EXPECT_EQ(changed.count(), 10);
    EXPECT_EQ(line->ContainerFillCount(), 0);
    plot.ReplotNow();
    EXPECT_EQ(line->ContainerFillCount(), 1);
}

TEST_F(SeriesTest, EverySeriesKeepsTheOhlcContract) {
    auto* line = new TQVLineSeries(plot);
    // A line series keeps a single value per point: the close (3) becomes Y, and Ohlc reports it
    // in all four fields.
    line->AddOhlc(5, {1, 4, 0.5, 3}, QStringLiteral("a"));
    EXPECT_DOUBLE_EQ(line->Y(0), 3);
    EXPECT_EQ(line->Ohlc(0), (TQVOhlc{3, 3, 3, 3}));
    line->SetOhlc(0, {1, 2, 0, 1.5});
    EXPECT_DOUBLE_EQ(line->Y(0), 1.5);

    auto* candles = new TQVCandleSeries(plot);
    candles->AddOhlc(5, {1, 4, 0.5, 3}, QStringLiteral("b"));
    EXPECT_DOUBLE_EQ(candles->Y(0), 3);
    // On candles SetY replaces only the close; open, high and low stay.
    candles->SetY(0, 2);
    EXPECT_EQ(candles->Ohlc(0), (TQVOhlc{1, 4, 0.5, 2}));
    candles->SetLabel(0, QStringLiteral("c"));
    EXPECT_EQ(candles->Label(0), QStringLiteral("c"));
}

TEST_F(SeriesTest, IndicesOutsideTheSeriesAreIgnored) {
    auto* line = new TQVLineSeries(plot);
    line->AddXY(1, 2);
    // Reads at indices outside 0 .. Count() - 1 give zero, an empty label or a default TQVOhlc.
    EXPECT_DOUBLE_EQ(line->X(-1), 0);
    EXPECT_DOUBLE_EQ(line->Y(1), 0);
    EXPECT_EQ(line->Label(7), QString());
    EXPECT_EQ(line->Ohlc(3), TQVOhlc{});
    // Writes at bad indices, a negative DeleteFirst and an EndUpdate without a BeginUpdate leave
    // the single point as it was.
    line->SetY(5, 9);
    line->SetOhlc(-2, {1, 1, 1, 1});
    line->DeleteFirst(-4);
    line->EndUpdate();  // unbalanced
    EXPECT_EQ(line->Count(), 1);
    EXPECT_DOUBLE_EQ(line->Y(0), 2);
    // Deleting more points than there are empties the series without error.
    line->DeleteFirst(10);
    EXPECT_EQ(line->Count(), 0);
    EXPECT_EQ(line->LocateX(1), -1);
}

TEST_F(SeriesTest, DeletingASeriesRemovesItFromThePlot) {
    auto* line = new TQVLineSeries(plot);
    FillBars(*line, 20);
    plot.BottomAxis()->SetLabelSeries(line);
    ASSERT_EQ(plot.Series().size(), 1);
    // The plot drops the deleted series from its list and clears the bottom axis' reference to it;
    // ReplotNow then draws without it.
    delete line;
    EXPECT_TRUE(plot.Series().isEmpty());
    EXPECT_EQ(plot.BottomAxis()->LabelSeries(), nullptr);
    plot.ReplotNow();
}

TEST_F(SeriesTest, AClickOnTheLineRaisesItsClickThenTheBackgroundClick) {
    plot.BottomAxis()->SetMinMax(0, 99);
    plot.RightAxis()->SetMinMax(0, 100);
    auto* line = new TQVLineSeries(plot);
    for (int i = 0; i < 100; ++i) {
        line->AddXY(i, 50);
    }
    plot.ReplotNow();
    QSignalSpy lineClicks(line, &TQVSeries::Clicked);
    QSignalSpy background(&plot, &TQVPlot::BackgroundClicked);
    // Two rows below the flat line at x = 40, the click still lands near enough to count as a
    // click on the line.
    const QPoint onLine(static_cast<int>(line->XToPixel(40)),
                        static_cast<int>(line->YToPixel(50)) + 2);
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, onLine);
    EXPECT_EQ(lineClicks.count(), 1);
    // A click on a line raises the series' Clicked and then the plot's BackgroundClicked too.
    EXPECT_EQ(background.count(), 1);

    // Forty rows lower the point is off the line, so only the background click comes, carrying the
    // button and the widget position.
    QTest::mouseClick(Surface(), Qt::RightButton, {}, onLine + QPoint(0, 40));
    EXPECT_EQ(lineClicks.count(), 1);
    ASSERT_EQ(background.count(), 2);
    EXPECT_EQ(background.last().at(0).value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(background.last().at(1).toPoint(), onLine + QPoint(0, 40));
}

TEST_F(SeriesTest, ASeriesWithAHoverCursorShowsItWhileThePointerIsOverIt) {
    plot.BottomAxis()->SetMinMax(0, 99);
    plot.RightAxis()->SetMinMax(0, 100);
    plot.SetPlotCursor(Qt::CrossCursor);
    auto* plain = new TQVLineSeries(plot);
    auto* pointed = new TQVLineSeries(plot);
    for (int i = 0; i < 100; ++i) {
        plain->AddXY(i, 20);
        pointed->AddXY(i, 50);
    }
    pointed->SetHoverCursor(Qt::PointingHandCursor);
    plot.ReplotNow();
    const auto at = [](const TQVSeries* line, double y) {
        return QPoint(static_cast<int>(line->XToPixel(40)), static_cast<int>(line->YToPixel(y)));
    };
    // Over the series with a hover cursor the surface takes that cursor.
    QTest::mouseMove(Surface(), at(pointed, 50) + QPoint(0, 2));
    EXPECT_EQ(Surface()->cursor().shape(), Qt::PointingHandCursor);
    // Over a series without one it falls back to the plot's cursor, not to the previous hover
    // cursor.
    QTest::mouseMove(Surface(), at(plain, 20));
    EXPECT_EQ(Surface()->cursor().shape(), Qt::CrossCursor);
}

TEST_F(SeriesTest, ShownSeriesAnnounceTheirDrawAndThePlotAnnouncesItsOwn) {
    auto* shown = new TQVCandleSeries(plot);
    auto* hidden = new TQVLineSeries(plot);
    FillBars(*shown, 30);
    FillBars(*hidden, 30);
    // A hidden series emits no AfterDraw, while the shown one emits BeforeDraw and AfterDraw once
    // each.
    hidden->SetVisible(false);
    QSignalSpy before(shown, &TQVSeries::BeforeDraw);
    QSignalSpy after(shown, &TQVSeries::AfterDraw);
    QSignalSpy hiddenAfter(hidden, &TQVSeries::AfterDraw);
    QSignalSpy plotAfter(&plot, &TQVPlot::AfterDraw);
    plot.ReplotNow();
    EXPECT_EQ(before.count(), 1);
    EXPECT_EQ(after.count(), 1);
    EXPECT_EQ(hiddenAfter.count(), 0);
    EXPECT_EQ(plotAfter.count(), 1);
}

TEST_F(SeriesTest, ChangesQueueOneDrawUnlessAutomaticRepaintIsOff) {
    auto* line = new TQVLineSeries(plot);
    const int replots = plot.ReplotCount();
    plot.SetAutoRepaint(false);
    FillBars(*line, 10);
    line->SetColor(Qt::green);
    Settle();
    // With automatic repaint off, neither the fill nor the colour change causes a replot while the
    // event loop runs.
    EXPECT_EQ(plot.ReplotCount(), replots);
    plot.SetAutoRepaint(true);
    line->AddXY(10, 5);
    line->SetY(10, 6);
    // The AddXY, SetY and explicit Repaint come before the loop runs again and together cost a
    // single replot.
    plot.Repaint();
    Settle();
    EXPECT_EQ(plot.ReplotCount(), replots + 1);
}

TEST_F(SeriesTest, TheChartExportsToEveryFormat) {
    FillBars(*new TQVCandleSeries(plot), 50);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QRect area = plot.PlotArea();
    EXPECT_TRUE(plot.SavePng(folder.filePath(QStringLiteral("chart.png"))));
    EXPECT_TRUE(plot.SaveJpg(folder.filePath(QStringLiteral("chart.jpg")), 400, 300));
    EXPECT_TRUE(plot.SaveBmp(folder.filePath(QStringLiteral("chart.bmp"))));
    EXPECT_TRUE(plot.SavePdf(folder.filePath(QStringLiteral("chart.pdf"))));
    EXPECT_TRUE(plot.SaveSvg(folder.filePath(QStringLiteral("chart.svg")), 640, 480));
    // PNG, BMP and PDF use the widget's size; JPG and SVG take the size passed, which the SVG also
    // writes into its viewBox.
    EXPECT_EQ(QImage(folder.filePath(QStringLiteral("chart.png"))).size(), plot.size());
    EXPECT_EQ(QImage(folder.filePath(QStringLiteral("chart.jpg"))).size(), QSize(400, 300));
    EXPECT_FALSE(QImage(folder.filePath(QStringLiteral("chart.bmp"))).isNull());
    QFile pdf(folder.filePath(QStringLiteral("chart.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    QFile svg(folder.filePath(QStringLiteral("chart.svg")));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray svgText = svg.readAll();
    EXPECT_TRUE(svgText.contains("<svg"));
    EXPECT_TRUE(svgText.contains("width=\"") && svgText.contains("viewBox=\"0 0 640 480\""));
    // Only the five files: no temporary file is left behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 5);
    // Saving into a folder that does not exist reports failure.
    EXPECT_FALSE(plot.SavePng(folder.filePath(QStringLiteral("missing/chart.png"))));
    // After an export at another size the geometry is the widget's again.
    EXPECT_EQ(plot.PlotArea(), area);
}

// Every picture gets the permissions the user's umask gives a new file, as every other file
// the program saves.
TEST_F(SeriesTest, ExportedPicturesGetTheUsersPermissions) {
    FillBars(*new TQVCandleSeries(plot), 50);
    QTemporaryDir folder;
    // Each mask gets its own round of five exports, whose modes are checked against that mask.
    for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
        // umask sets the new mask and returns the old one, which is put back after the saves so
        // that later tests run under the process's own mask.
        const mode_t previous = ::umask(mask);
        // The octal mask prefixes the name ("22chart.", "77chart."), so the second round writes
        // new files instead of reusing the first round's.
        const QString stem = folder.filePath(QString::number(mask, 8) + QStringLiteral("chart."));
        EXPECT_TRUE(plot.SavePng(stem + QStringLiteral("png")));
        EXPECT_TRUE(plot.SaveJpg(stem + QStringLiteral("jpg")));
        EXPECT_TRUE(plot.SaveBmp(stem + QStringLiteral("bmp")));
        EXPECT_TRUE(plot.SavePdf(stem + QStringLiteral("pdf")));
        EXPECT_TRUE(plot.SaveSvg(stem + QStringLiteral("svg")));
        ::umask(previous);
        for (const char* suffix : {"png", "jpg", "bmp", "pdf", "svg"}) {
            struct stat status {};
            ASSERT_EQ(::stat(QFile::encodeName(stem + QLatin1String(suffix)).constData(), &status),
                      0);
            // A new file is created with 0666 less the masked bits: 0644 under 022 and 0600 under
            // 077.
            EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask) << suffix << " under umask " << mask;
        }
    }
}

}  // namespace
