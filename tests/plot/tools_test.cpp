// Tools: the crosshair on the overlay layer, annotations, trend lines drawn with the mouse, the
// magnifier.
#include <QSignalSpy>
#include <QWheelEvent>

#include "plot/qvannotation.h"
#include "plot/qvcursortool.h"
#include "plot/qvlineseries.h"
#include "plot/qvlinetool.h"
#include "plot/qvmagnifier.h"
#include "plotfixture.h"

namespace {

// Fixture whose helper gives the tools a series on fixed axes, so values convert to known pixels.
class ToolsTest : public PlotFixture {
  protected:
    // Fills a new series with 100 bars from FillBars and pins the bottom axis to 0..99 and the
    // right axis to 100..199. It then replots and settles, so that replot counts taken afterwards
    // measure only what the test does.
    TQVLineSeries* Line() {
        auto* line = new TQVLineSeries(plot);
        FillBars(*line, 100);
        plot.BottomAxis()->SetMinMax(0, 99);
        plot.RightAxis()->SetMinMax(100, 199);
        plot.ReplotNow();
        Settle();
        return line;
    }
};

TEST_F(ToolsTest, MovingTheCrosshairRedrawsOnlyTheOverlay) {
    TQVLineSeries* line = Line();
    auto* cursor = new TQVCursorTool(plot);
    cursor->SetSeries(line);
    cursor->SetActive(true);
    Settle();
    QSignalSpy moved(cursor, &TQVCursorTool::Moved);
    // Counts are read after Settle, so activating the tool is not counted against the mouse moves.
    const int replots = plot.ReplotCount();
    const int overlays = plot.OverlayReplotCount();

    // x = 30.2 lies between bars 30 and 31; the Moved signal is expected to report bar 30 as its
    // third argument.
    const QPoint point(static_cast<int>(line->XToPixel(30.2)),
                       static_cast<int>(line->YToPixel(150)));
    QTest::mouseMove(Surface(), point);
    QTest::mouseMove(Surface(), point + QPoint(5, 0));
    Settle();

    // No full replot: each of the two moves redraws only the overlay, hence at least two more
    // overlay replots.
    EXPECT_EQ(plot.ReplotCount(), replots);
    EXPECT_GE(plot.OverlayReplotCount(), overlays + 2);
    ASSERT_EQ(moved.count(), 2);
    const QList<QVariant> first = moved.first();
    // Pixels were truncated to int, so the reported value is compared with the value of that whole
    // pixel rather than with 30.2 or 150.
    EXPECT_NEAR(first.at(0).toDouble(), line->HorizontalAxis()->PixelToValue(point.x()), 1e-9);
    EXPECT_NEAR(first.at(1).toDouble(), line->VerticalAxis()->PixelToValue(point.y()), 1e-9);
    EXPECT_EQ(first.at(2).toInt(), 30);
    // The position is that of the latest move, 5 pixels right of the first.
    EXPECT_EQ(cursor->Position(), point + QPoint(5, 0));
}

TEST_F(ToolsTest, TheCrosshairStaysPutOutsideThePlottingAreaOrWhenNotFollowing) {
    Line();
    auto* cursor = new TQVCursorTool(plot);
    cursor->SetActive(true);
    const QPoint inside = plot.PlotAreaCentre();
    QTest::mouseMove(Surface(), inside);
    // x = width - 1 is outside the plotting area, so the position stays at the last inside point.
    QTest::mouseMove(Surface(), QPoint(plot.width() - 1, inside.y()));  // over the labels
    EXPECT_EQ(cursor->Position(), inside);
    // With following off, even a move inside the plotting area leaves the position unchanged.
    cursor->SetFollowMouse(false);
    QTest::mouseMove(Surface(), inside + QPoint(10, 10));
    EXPECT_EQ(cursor->Position(), inside);
}

TEST_F(ToolsTest, AnAnnotationTakesItsClicks) {
    auto* label = new TQVAnnotation(plot);
    label->SetText(QStringLiteral(" Trendic (36) "));
    label->SetMargins(QMargins(4, 2, 4, 2));
    label->SetPosition(50, 60);
    label->SetActive(true);
    EXPECT_GT(label->Width(), 8);
    // SetPosition places the top-left corner of Rect.
    EXPECT_EQ(label->Rect().topLeft(), QPoint(50, 60));
    QSignalSpy clicks(label, &TQVAnnotation::Clicked);
    // Watched to show that a click on the label does not fall through to the plot.
    QSignalSpy background(&plot, &TQVPlot::BackgroundClicked);

    QTest::mouseClick(Surface(), Qt::LeftButton, {}, label->Rect().center());
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(background.count(), 0);

    // Five pixels beyond the bottom-right corner is outside the label, so the plot gets a
    // background click instead.
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, label->Rect().bottomRight() + QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(background.count(), 1);

    label->SetActive(false);  // hidden: clicks go through
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, label->Rect().center());
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(ToolsTest, AnnotationSizeFollowsItsLines) {
    auto* panel = new TQVAnnotation(plot);
    panel->SetMargins(QMargins(20, 10, 20, 10));
    // The text mixes \r, \r\n and \n as line breaks. The height of four lines shows that \r\n
    // counts as one break. Width is the widest line plus left and right margins (20 + 20 = 40),
    // and height adds top and bottom (10 + 10 = 20).
    panel->SetText(QStringLiteral("Date/Time:\rOpen:\r\nHigh:\nLow:"));
    const QFontMetrics metrics(panel->Font());
    EXPECT_EQ(panel->Height(), 4 * metrics.height() + 20);
    EXPECT_EQ(panel->Width(), metrics.horizontalAdvance(QStringLiteral("Date/Time:")) + 40);
    // Without a tool that follows the mouse, the annotation is painted with the series: a
    // change draws once, where it was and where it is.
    panel->SetActive(true);
    Settle();
    const int replots = plot.ReplotCount();
    const int partial = plot.PartialReplotCount();
    // Two changes before one Settle are expected to be merged into a single replot, and that
    // replot to be partial.
    panel->SetPosition(5, 20);
    panel->SetText(QStringLiteral("Close:"));
    Settle();
    EXPECT_EQ(plot.ReplotCount(), replots + 1);
    EXPECT_EQ(plot.PartialReplotCount(), partial + 1);
}

TEST_F(ToolsTest, DraggingDrawsATrendLine) {
    TQVLineSeries* line = Line();
    auto* trend = new TQVLineTool(plot, line);
    trend->SetDrawing(true);
    QSignalSpy newLine(trend, &TQVLineTool::NewLine);
    QSignalSpy background(&plot, &TQVPlot::BackgroundClicked);

    // The drag runs from value (20, 120) to (60, 170), converted to whole pixels.
    const QPoint from(static_cast<int>(line->XToPixel(20)), static_cast<int>(line->YToPixel(120)));
    const QPoint to(static_cast<int>(line->XToPixel(60)), static_cast<int>(line->YToPixel(170)));
    QTest::mousePress(Surface(), Qt::LeftButton, {}, from);
    QTest::mouseMove(Surface(), (from + to) / 2);
    QTest::mouseMove(Surface(), to);
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, to);

    ASSERT_EQ(newLine.count(), 1);
    // The NewLine argument is the index of the new line, 0 for the first.
    EXPECT_EQ(newLine.first().at(0).toInt(), 0);
    ASSERT_EQ(trend->Lines().size(), 1);
    const TQVTrendLine& drawn = trend->Lines().first();
    // Compared with the value of the truncated press pixel, since 20 itself is not reached
    // exactly.
    EXPECT_NEAR(drawn.X0, line->HorizontalAxis()->PixelToValue(from.x()), 1e-9);
    EXPECT_NEAR(drawn.Y1, line->VerticalAxis()->PixelToValue(to.y()), 1e-9);
    // A freshly drawn line becomes the selected one.
    EXPECT_EQ(trend->SelectedIndex(), 0);
    // The drag is taken by the tool, so no background click is reported.
    EXPECT_EQ(background.count(), 0);

    // A press in place draws nothing.
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, from);
    // Press and release at one point make a line of no length, so no NewLine is emitted.
    EXPECT_EQ(newLine.count(), 1);
}

TEST_F(ToolsTest, AClickNearALineSelectsIt) {
    TQVLineSeries* line = Line();
    auto* trend = new TQVLineTool(plot, line);
    // Lines are given as x0, y0, x1, y1: the first rises from (10, 110) to (90, 190), the second
    // falls from (10, 190) to (90, 110). At x = 30 the second is at 190 - 20 = 170, while the
    // first is at 130.
    trend->AddLine({10, 110, 90, 190});
    trend->AddLine({10, 190, 90, 110});
    trend->SetSelectedIndex(-1);
    QSignalSpy selected(trend, &TQVLineTool::Selected);
    QSignalSpy background(&plot, &TQVPlot::BackgroundClicked);

    // Two pixels off the second line, so the hit test must allow some distance.
    const QPoint onSecond(static_cast<int>(line->XToPixel(30)),
                          static_cast<int>(line->YToPixel(170)) + 2);
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, onSecond);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.first().at(0).toInt(), 1);
    EXPECT_EQ(trend->SelectedIndex(), 1);
    EXPECT_EQ(background.count(), 0);

    trend->RemoveLine(0);
    EXPECT_EQ(trend->SelectedIndex(), 0);
    trend->RemoveLines();
    EXPECT_TRUE(trend->Lines().isEmpty());
    // With no lines left, the selection is -1.
    EXPECT_EQ(trend->SelectedIndex(), -1);
}

TEST_F(ToolsTest, TheMagnifierMovesWithoutRedrawingTheSeries) {
    Line();
    auto* magnifier = new TQVMagnifier(plot);
    // The window starts with its left and top edges at 100, 100.
    magnifier->SetPosition(100, 100);
    magnifier->SetActive(true);
    Settle();
    const int replots = plot.ReplotCount();
    const QPoint centre = magnifier->Rect().center();
    QTest::mousePress(Surface(), Qt::LeftButton, {}, centre);
    QTest::mouseMove(Surface(), centre + QPoint(30, 20));
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, centre + QPoint(30, 20));
    Settle();
    // Dragging from the centre by (30, 20) moves left and top from 100, 100 to 130, 120.
    EXPECT_EQ(magnifier->Left(), 130);
    EXPECT_EQ(magnifier->Top(), 120);
    // The series is not redrawn while the magnifier moves.
    EXPECT_EQ(plot.ReplotCount(), replots);
}

TEST_F(ToolsTest, ADragWhereNoToolTakesTheMouseIsADragAndNoClick) {
    Line();
    QSignalSpy dragged(&plot, &TQVPlot::BackgroundDragged);
    QSignalSpy background(&plot, &TQVPlot::BackgroundClicked);
    const QPoint from = plot.PlotArea().center();
    QTest::mousePress(Surface(), Qt::LeftButton, {}, from);
    QTest::mouseMove(Surface(), from + QPoint(2, 0));  // within a click's slop
    EXPECT_EQ(dragged.count(), 0);
    // Forty pixels is past the click slop, so dragging starts here.
    QTest::mouseMove(Surface(), from + QPoint(40, 0));
    QTest::mouseMove(Surface(), from + QPoint(1, 0));  // back near the press: still a drag
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, from + QPoint(1, 0));
    // Two signals: the first, at the 40-pixel move, has its flag set; the second, ending at the
    // release point one pixel from the press, has it clear.
    ASSERT_EQ(dragged.count(), 2);
    EXPECT_EQ(dragged[0][0].toPoint(), from);
    EXPECT_EQ(dragged[0][1].toPoint(), from + QPoint(40, 0));
    EXPECT_TRUE(dragged[0][2].toBool());
    EXPECT_EQ(dragged[1][1].toPoint(), from + QPoint(1, 0));
    EXPECT_FALSE(dragged[1][2].toBool());
    // Press and release are close together, but once a drag started no click is reported.
    EXPECT_EQ(background.count(), 0);
}

TEST_F(ToolsTest, TheWheelTurnsInWholeNotches) {
    QSignalSpy turned(&plot, &TQVPlot::WheelTurned);
    const QPoint at = plot.PlotArea().center();
    // Sends a synthetic wheel event with a vertical angle delta at the centre of the plotting
    // area.
    const auto wheel = [this, at](int delta) {
        QWheelEvent event(at, Surface()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Surface(), &event);
    };
    // 60 is half of the 120 that make one notch, so nothing is reported yet.
    wheel(60);
    EXPECT_EQ(turned.count(), 0);
    // The second 60 completes one notch (+1); -240 then gives two notches back (-2).
    wheel(60);
    wheel(-240);
    ASSERT_EQ(turned.count(), 2);
    EXPECT_EQ(turned[0][0].toPoint(), at);
    EXPECT_EQ(turned[0][1].toInt(), 1);
    EXPECT_EQ(turned[1][1].toInt(), -2);
}

}  // namespace
