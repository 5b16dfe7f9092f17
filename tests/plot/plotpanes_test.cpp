// Pane geometry of a real plot: percent spans, offsets, the axis moved in from the right edge,
// and the agreement of the reported geometry with what is drawn.
#include <QPainter>
#include <cmath>
#include <string>

#include "plot/qvlineseries.h"
#include "plot/qvvolumeseries.h"
#include "plotfixture.h"

namespace {

class PlotPanesTest : public PlotFixture {};

TEST_F(PlotPanesTest, TwoBoxesAndVolumeStackFromTheBottom) {
    TQVAxis* volume = plot.AddCustomAxis(Qt::Vertical);
    TQVAxis* box1 = plot.AddCustomAxis(Qt::Vertical);
    TQVAxis* box2 = plot.AddCustomAxis(Qt::Vertical);
    plot.RightAxis()->SetEndPercent(43);
    volume->SetStartPercent(43);
    volume->SetEndPercent(50);
    box1->SetStartPercent(50);
    box1->SetEndPercent(75);
    box2->SetStartPercent(75);
    box2->SetEndPercent(100);

    const QRect area = plot.PlotArea();
    ASSERT_FALSE(area.isEmpty());
    const auto row = [&](double percent) {
        return area.top() + static_cast<int>(std::lround(area.height() * percent / 100));
    };
    struct Expected {
        const TQVAxis* axis;
        double start, end;
    };
    for (const Expected& e : {Expected{plot.RightAxis(), 0, 43}, Expected{volume, 43, 50},
                              Expected{box1, 50, 75}, Expected{box2, 75, 100}}) {
        EXPECT_EQ(e.axis->StartPixel(), row(e.start)) << e.start;
        EXPECT_EQ(e.axis->EndPixel(), row(e.end) - 1) << e.end;
        EXPECT_EQ(e.axis->PaneRect().left(), area.left());
        EXPECT_EQ(e.axis->PaneRect().width(), area.width());
    }
    // Horizontal axes span the plotting area's width, whatever pane their series are in.
    TQVAxis* separator = plot.AddCustomAxis(Qt::Horizontal);
    separator->SetPositionPercent(50);
    EXPECT_EQ(separator->StartPixel(), area.left());
    EXPECT_EQ(separator->EndPixel(), area.right());
    EXPECT_EQ(separator->LinePixel(), row(50));
}

TEST_F(PlotPanesTest, OffsetsLeavePixelsFreeAndTheAxisMovesInFromTheRightEdge) {
    TQVAxis* bottom = plot.BottomAxis();
    TQVAxis* right = plot.RightAxis();
    bottom->SetMinMax(100, 199);
    right->SetMinMax(10, 20);
    const int f = 60;
    bottom->SetMinimumOffset(7);
    bottom->SetMaximumOffset(f + 7);
    right->SetMinimumOffset(3);
    right->SetMaximumOffset(3);
    right->SetPositionOffset(f);

    const QRect area = plot.PlotArea();
    EXPECT_DOUBLE_EQ(bottom->ValueToPixel(100), area.left() + 7);
    EXPECT_DOUBLE_EQ(bottom->ValueToPixel(199), area.right() - (f + 7));
    EXPECT_DOUBLE_EQ(right->ValueToPixel(10), area.bottom() - 3);
    EXPECT_DOUBLE_EQ(right->ValueToPixel(20), area.top() + 3);
    EXPECT_EQ(right->LinePixel(), area.right() - f);

    // A label width of 1 pixel widens the plotting area to the widget's edge less the margin.
    right->SetLabelWidth(1);
    EXPECT_EQ(plot.PlotArea().right(), plot.width() - plot.ChartMargins().right() - 1 - 1);
}

TEST_F(PlotPanesTest, ValueAndPixelRoundTripOnEveryAxis) {
    TQVAxis* box = plot.AddCustomAxis(Qt::Vertical);
    box->SetStartPercent(60);
    box->SetMinMax(-1, 1);
    plot.RightAxis()->SetEndPercent(60);
    plot.RightAxis()->SetMinMax(95.5, 101.25);
    plot.BottomAxis()->SetMinMax(0, 1999);
    for (const TQVAxis* axis : {plot.BottomAxis(), plot.RightAxis(), box}) {
        for (double value :
             {axis->Minimum(), axis->Maximum(), (axis->Minimum() + axis->Maximum()) / 3}) {
            EXPECT_NEAR(axis->PixelToValue(axis->ValueToPixel(value)), value, 1e-9);
        }
    }
}

TEST_F(PlotPanesTest, LimitsInEitherOrderAndTooNarrowRangesWidened) {
    TQVAxis* right = plot.RightAxis();
    right->SetMinMax(20, 10);
    EXPECT_DOUBLE_EQ(right->Minimum(), 10);
    EXPECT_DOUBLE_EQ(right->Maximum(), 20);
    EXPECT_FALSE(right->Automatic());

    right->SetMinMax(5, 5);
    EXPECT_NEAR(right->Maximum() - right->Minimum(), right->MinimumSpan(), 1e-12);
    EXPECT_NEAR((right->Maximum() + right->Minimum()) / 2, 5, 1e-12);
}

TEST_F(PlotPanesTest, AutomaticAxesSpanTheShownSeries) {
    auto* line = new TQVLineSeries(plot);
    FillBars(*line, 50, 10);
    EXPECT_DOUBLE_EQ(plot.BottomAxis()->Minimum(), 10);
    EXPECT_DOUBLE_EQ(plot.BottomAxis()->Maximum(), 59);
    // The vertical axis spans the values within the horizontal range only.
    plot.BottomAxis()->SetMinMax(20, 29);
    EXPECT_DOUBLE_EQ(plot.RightAxis()->Minimum(), 110);
    EXPECT_DOUBLE_EQ(plot.RightAxis()->Maximum(), 119);
}

// The drawing agrees with the reported geometry: a flat line lands on the row ValueToPixel
// names, and bars of a pane never spill into the pane above.
TEST_F(PlotPanesTest, DrawnPixelsAgreeWithTheGeometryAndStayInTheirPane) {
    TQVAxis* volumeAxis = plot.AddCustomAxis(Qt::Vertical);
    plot.RightAxis()->SetEndPercent(80);
    volumeAxis->SetStartPercent(80);
    plot.BottomAxis()->SetMinMax(0, 99);
    plot.RightAxis()->SetMinMax(0, 100);
    volumeAxis->SetMinMax(0, 10);

    auto* line = new TQVLineSeries(plot);
    line->SetPen({Qt::red, 1, Qt::SolidLine});
    auto* volume = new TQVVolumeSeries(plot);
    volume->SetVerticalAxis(volumeAxis);
    volume->SetPen({Qt::blue, 3, Qt::SolidLine});
    line->BeginUpdate();
    volume->BeginUpdate();
    for (int i = 0; i < 100; ++i) {
        line->AddXY(i, 50);
        volume->AddXY(i, 1000);  // far above the volume axis' maximum
    }
    line->EndUpdate();
    volume->EndUpdate();

    const QImage image = plot.ToPixmap().toImage();
    const int column = static_cast<int>(plot.BottomAxis()->ValueToPixel(50));
    int redRow = -1;
    int topmostBlue = image.height();
    for (int y = 0; y < image.height(); ++y) {
        const QColor pixel = image.pixelColor(column, y);
        if (pixel == QColor(Qt::red)) {
            redRow = y;
        }
        if (pixel == QColor(Qt::blue)) {
            topmostBlue = std::min(topmostBlue, y);
        }
    }
    EXPECT_NEAR(redRow, plot.RightAxis()->ValueToPixel(50), 0.51);
    EXPECT_EQ(topmostBlue, volumeAxis->StartPixel());
}

TEST_F(PlotPanesTest, DeletingAnAxisMovesItsSeriesToTheStandardAxis) {
    TQVAxis* box = plot.AddCustomAxis(Qt::Vertical);
    const int id = box->Id();
    auto* line = new TQVLineSeries(plot);
    line->SetVerticalAxis(box);
    EXPECT_EQ(plot.CustomAxis(id), box);
    EXPECT_TRUE(plot.DeleteCustomAxis(id));
    EXPECT_EQ(plot.CustomAxis(id), nullptr);
    EXPECT_EQ(line->VerticalAxis(), plot.RightAxis());
    EXPECT_FALSE(plot.DeleteCustomAxis(id));
    // Identifiers are not reused.
    EXPECT_GT(plot.AddCustomAxis(Qt::Vertical)->Id(), id);
    plot.ReplotNow();
}

// The last price is written on an axis of its own that writes no ticks, while the plot draws; a
// price with more digits than the ticks must still show whole beside the price axis, also where
// the axes are moved in from the edge to leave room for a projection.
TEST_F(PlotPanesTest, ALabelSetWhileDrawingIsShownWholeHoweverManyDigitsItHas) {
    plot.RightAxis()->SetMinMax(10, 20);
    TQVAxis* lastPrice = plot.AddCustomAxis(Qt::Vertical);
    lastPrice->SetMinMax(10, 20);
    lastPrice->SetLabelStyle(TQVLabelStyle::None);
    QString text = QStringLiteral("15");
    QObject::connect(&plot, &TQVPlot::AfterDraw, &plot, [&] {
        TQVAxisLabel label;
        label.Value = 15;
        label.Text = text;
        label.Background = Qt::red;
        label.TextColor = Qt::white;
        label.Bold = true;
        label.PointSize = 11;
        lastPrice->ClearCustomLabels();
        lastPrice->AddCustomLabel(label);
    });
    QFont font = plot.font();
    font.setBold(true);
    font.setPointSize(11);
    const QFontMetrics metrics(font);
    const auto redWidth = [&] {
        const QImage image = plot.grab().toImage();
        // The box's first row, above the digits.
        const int row = qRound(lastPrice->ValueToPixel(15)) - metrics.height() / 2;
        int width = 0;
        for (int x = 0; x < image.width(); ++x) {
            width += image.pixelColor(x, row) == QColor(Qt::red) ? 1 : 0;
        }
        return width;
    };
    for (const int movedIn : {0, 30}) {
        for (TQVAxis* axis : {plot.RightAxis(), lastPrice}) {
            axis->SetLabelWidth(movedIn > 0 ? 1 : 0);
            axis->SetPositionOffset(movedIn);
        }
        for (const QString& shown : {QStringLiteral("15"), QStringLiteral("15.123456789")}) {
            text = shown;
            plot.Repaint();
            Settle();
            const int box = metrics.horizontalAdvance(shown) + 4;  // the text and its padding
            const std::string what = shown.toStdString() + " moved in " + std::to_string(movedIn);
            EXPECT_EQ(redWidth(), box) << what;
            EXPECT_LE(lastPrice->LinePixel() + 5 + box, plot.width()) << what;
        }
    }
}

// The title strip shows the title set last: a chart switched to another symbol and back shows
// the first title again, cut with an ellipsis where the plot is too narrow for it.
TEST_F(PlotPanesTest, TheTitleShowsTheTextSetLast) {
    const auto titleStrip = [this] {
        Settle();
        const QImage image = plot.grab().toImage();
        return image.copy(0, 0, image.width(), plot.PlotArea().top());
    };
    const QString first = QStringLiteral("EURUSD  Euro / US Dollar  1 Minute  ") + QString(60, 'x');
    plot.SetTitle(first);
    const QImage firstTitle = titleStrip();
    plot.SetTitle(QStringLiteral("USDCAD  US Dollar / Canadian Dollar  1 Minute"));
    const QImage secondTitle = titleStrip();
    plot.SetTitle(first);
    EXPECT_FALSE(secondTitle == firstTitle);
    EXPECT_TRUE(titleStrip() == firstTitle);

    // Narrower, the long title is cut as on a plot that was never wider.
    plot.resize(400, 600);
    TQVPlot narrow;
    narrow.resize(plot.size());
    narrow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&narrow));
    narrow.SetTitle(first);
    Settle();
    const QImage narrowTitle = narrow.grab().toImage();
    EXPECT_TRUE(titleStrip() == narrowTitle.copy(0, 0, narrowTitle.width(), plot.PlotArea().top()));
}

}  // namespace
