// The chart model alone, without a window: a template's look and indicators go through it
// unchanged, and its signals tell the plot what to redraw.

#include <QSignalSpy>

#include <gtest/gtest.h>

#include "chart/chartmodel.h"
#include "chart/indicatorkinds.h"
#include "chart/qvtemplate.h"

namespace {

TQVIndicator Indicator(IndicatorType type, int period, TQVColor color, int width) {
    TQVIndicator indicator;
    indicator.Active = true;
    indicator.Visible = true;
    indicator.Function = type;
    indicator.Period = period;
    indicator.Color = color;
    indicator.Width = width;
    return indicator;
}

// A layout unlike a new chart's in every value the model keeps: a box, then an overlay.
TQVTemplate Layout() {
    TQVTemplate made(QString{});
    made.PriceStyle = 3;
    made.LineColor = qvcolor::Fuchsia;
    made.LineWidth = 3;
    made.UpColor = qvcolor::Lime;
    made.DownColor = qvcolor::Blue;
    made.FourierVisible = false;
    made.FourierColor = qvcolor::Green;
    made.FourierWidth = 4;
    made.VolumeVisible = false;
    made.VolumeColor = qvcolor::Black;
    made.Indicators.Add() = Indicator(qvitTrendic, 36, qvcolor::Blue, 2);
    TQVIndicator& bollinger = made.Indicators.Add();
    bollinger = Indicator(qvitBollinger, 20, qvcolor::Red, 1);
    bollinger.SetDeviation(2.5);
    bollinger.SetSubColor(qvcolor::Green);
    bollinger.SetSubWidth(2);
    bollinger.SubVisible = 1;
    return made;
}

// What a chart does with a template's indicators, without drawing them: one record each, on
// the pane of its kind.
void AddRecords(TQVChartModel& model, const TQVIndicators& indicators) {
    for (int i = 0; i < indicators.Count(); ++i) {
        const TQVIndicator& def = indicators.Item(i);
        TQVIndic& record = TQVIndicatorKinds::Of(def.Function).Pane() == TQVIndicatorPane::Overlay
                               ? model.Overlays().Add()
                               : static_cast<TQVIndic&>(model.Boxes().Add());
        record.ApplySettings(def);
    }
}

TEST(ChartModelTest, ATemplateGoesThroughTheModelUnchanged) {
    const TQVTemplate layout = Layout();
    TQVChartModel model;
    model.ApplyLook(layout);
    AddRecords(model, layout.Indicators);

    TQVTemplate written(QString{});
    model.WriteTemplate(written);
    EXPECT_EQ(written.TemplateText(QStringLiteral("Layout")),
              layout.TemplateText(QStringLiteral("Layout")));
}

TEST(ChartModelTest, ANewModelWritesTheLookOfANewChart) {
    // The colours the chart's series are made with; the volume grey is Qt's, not the
    // template's default.
    TQVTemplate written(QString{});
    TQVChartModel().WriteTemplate(written);
    EXPECT_EQ(written.PriceStyle, 0);
    EXPECT_EQ(written.LineColor, qvcolor::Black);
    EXPECT_EQ(written.LineWidth, 1);
    EXPECT_EQ(written.UpColor, qvcolor::White);
    EXPECT_EQ(written.DownColor, qvcolor::Red);
    EXPECT_FALSE(written.FourierVisible);
    EXPECT_EQ(written.FourierColor, qvcolor::Red);
    EXPECT_EQ(written.FourierWidth, 1);
    EXPECT_FALSE(written.VolumeVisible);
    EXPECT_EQ(written.VolumeColor, FromQColor(Qt::gray));
    EXPECT_EQ(written.Indicators.Count(), 0);
}

TEST(ChartModelTest, WidthsBelowOneAreTakenAsOne) {
    TQVTemplate thin(QString{});
    thin.LineWidth = 0;
    thin.FourierWidth = -2;
    TQVChartModel model;
    model.ApplyLook(thin);
    EXPECT_EQ(model.Look().lineWidth, 1);
    EXPECT_EQ(model.Look().fourierWidth, 1);
}

TEST(ChartModelTest, EachChangeIsSignalledOnceAndAnUnchangedValueNotAtAll) {
    TQVChartModel model;
    QSignalSpy line(&model, &TQVChartModel::LinePenChanged);
    QSignalSpy candles(&model, &TQVChartModel::CandleColorsChanged);
    QSignalSpy fourier(&model, &TQVChartModel::FourierPenChanged);
    QSignalSpy volume(&model, &TQVChartModel::VolumeColorChanged);

    model.SetLineColor(Qt::blue);
    model.SetLineWidth(2);
    model.SetLineWidth(2);
    model.SetUpColor(Qt::white);  // as it was
    model.SetDownColor(Qt::darkRed);
    model.SetFourierWidth(3);
    model.SetVolumeColor(Qt::gray);  // as it was
    EXPECT_EQ(line.count(), 2);
    EXPECT_EQ(candles.count(), 1);
    EXPECT_EQ(fourier.count(), 1);
    EXPECT_EQ(volume.count(), 0);
}

}  // namespace
