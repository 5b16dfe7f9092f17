// The chart's bar store: the price, closing-line and volume series read its columns in place,
// label its bars when asked, and draw exactly what series holding the same points draw.
#include <QLocale>
#include <QSignalSpy>

#include <algorithm>
#include <functional>
#include <memory>

#include "chart/barstore.h"
#include "data/bardatetext.h"
#include "plot/qvcandleseries.h"
#include "plot/qvlineseries.h"
#include "plot/qvvolumeseries.h"
#include "plotfixture.h"

namespace {

// 12 March 2024 and the following days.
constexpr double kFirstDay = 45363;

class BarStoreTest : public PlotFixture {
  protected:
    BarStoreTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    ~BarStoreTest() override { QLocale::setDefault(QLocale::system()); }

    // count bars from position first, one an hour, closes rising by one per bar.
    static PriceBar BarAt(int i) {
        PriceBar bar;
        bar.DateTime = kFirstDay + 9.0 / 24 + i / 24.0;
        bar.Close = 100 + i % 37 + 0.25 * (i % 5);
        bar.Open = bar.Close - (i % 2 == 0 ? 0.5 : -0.75);
        bar.High = std::max(bar.Open, bar.Close) + 1;
        bar.Low = std::min(bar.Open, bar.Close) - 1;
        bar.Volume = 1000 + 10 * (i % 13);
        return bar;
    }
    static void Fill(TQVBarStore& store, int count, int first = 0) {
        store.BeginUpdate();
        for (int i = first; i < first + count; ++i) {
            store.Append(i, BarAt(i));
        }
        store.EndUpdate();
    }

    // The three series of a chart, showing the store.
    struct Shown {
        TQVCandleSeries* candle;
        TQVLineSeries* line;
        TQVVolumeSeries* volume;
    };
    Shown Show(const TQVBarStore& store) {
        Shown shown{new TQVCandleSeries(plot), new TQVLineSeries(plot), new TQVVolumeSeries(plot)};
        shown.candle->SetView(&store.PriceView());
        shown.line->SetView(&store.CloseView());
        shown.volume->SetView(&store.VolumeView());
        return shown;
    }

    TQVBarStore store;
};

TEST_F(BarStoreTest, TheSeriesReadTheStoresColumnsInPlace) {
    Fill(store, 300);
    const Shown s = Show(store);
    ASSERT_EQ(s.candle->Count(), 300);
    // The same memory: no series holds a copy.
    EXPECT_EQ(s.candle->XValues().data(), store.Positions().data());
    EXPECT_EQ(s.line->XValues().data(), store.Positions().data());
    EXPECT_EQ(s.volume->XValues().data(), store.Positions().data());
    EXPECT_EQ(s.candle->YValues().data(), store.Closes().data());
    EXPECT_EQ(s.candle->OpenValues().data(), store.Opens().data());
    EXPECT_EQ(s.candle->HighValues().data(), store.Highs().data());
    EXPECT_EQ(s.candle->LowValues().data(), store.Lows().data());
    EXPECT_EQ(s.line->YValues().data(), store.Closes().data());
    EXPECT_EQ(s.line->OpenValues().data(), store.Closes().data());
    EXPECT_EQ(s.volume->YValues().data(), store.Volumes().data());

    // A tick rewrites the newest bar once; all three read it and say so once, and nothing is
    // handed to a drawing container, neither then nor when drawn.
    QSignalSpy candleChanged(s.candle, &TQVSeries::DataChanged);
    QSignalSpy lineChanged(s.line, &TQVSeries::DataChanged);
    QSignalSpy volumeChanged(s.volume, &TQVSeries::DataChanged);
    PriceBar tick = BarAt(299);
    tick.High = 200;
    tick.Close = 199.5;
    tick.Volume = 5000;
    store.BeginUpdate();
    store.Rewrite(store.Locate(299), tick);
    EXPECT_EQ(candleChanged.count(), 0);
    store.EndUpdate();
    EXPECT_EQ(s.candle->Ohlc(299), (TQVOhlc{tick.Open, 200, tick.Low, 199.5}));
    EXPECT_EQ(s.line->Y(299), 199.5);
    EXPECT_EQ(s.volume->Y(299), 5000);
    EXPECT_EQ(s.candle->Label(299), BarDateTimeText(BarAt(299).DateTime));
    for (const QSignalSpy* spy : {&candleChanged, &lineChanged, &volumeChanged}) {
        EXPECT_EQ(spy->count(), 1);
    }
    plot.ReplotNow();
    for (const TQVSeries* series :
         {static_cast<const TQVSeries*>(s.candle), static_cast<const TQVSeries*>(s.line),
          static_cast<const TQVSeries*>(s.volume)}) {
        EXPECT_EQ(series->ContainerFillCount(), 0);
    }

    // A new bar at the right and the oldest dropped: the window moves on by one.
    store.BeginUpdate();
    store.Append(300, BarAt(300));
    store.DeleteFirst(1);
    store.EndUpdate();
    EXPECT_EQ(s.volume->Count(), 300);
    EXPECT_EQ(s.line->X(0), 1);
    EXPECT_EQ(s.line->LocateX(300), 299);
    EXPECT_EQ(s.volume->Y(299), BarAt(300).Volume);
    EXPECT_EQ(candleChanged.count(), 2);
}

TEST_F(BarStoreTest, LabelsAreTheDateTimeTextsMadeWhenAsked) {
    // Hourly bars from 09:00 on 12 March: bar 15 is the first of the next day, at midnight.
    Fill(store, 40);
    const Shown s = Show(store);
    struct Case {
        int index;
        const char* label;
    };
    for (const Case c :
         {Case{0, "12/03/2024 09:00:00"}, Case{14, "12/03/2024 23:00:00"}, Case{15, "13/03/2024"},
          Case{16, "13/03/2024 01:00:00"}, Case{39, "14/03/2024 00:00:00"}}) {
        SCOPED_TRACE(c.index);
        // As the data source labelled them when it held the labels.
        const QString expected = BarDateTimeText(BarAt(c.index).DateTime).value_or(QString());
        EXPECT_EQ(expected, QString::fromLatin1(c.label).remove(QStringLiteral(" 00:00:00")));
        for (const TQVSeries* series :
             {static_cast<const TQVSeries*>(s.candle), static_cast<const TQVSeries*>(s.line),
              static_cast<const TQVSeries*>(s.volume)}) {
            EXPECT_EQ(series->Label(c.index), expected);
        }
    }
    EXPECT_EQ(s.candle->Label(-1), QString());
    EXPECT_EQ(s.candle->Label(40), QString());
    // Texts made before follow a change of locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(s.line->Label(14), BarDateTimeText(BarAt(14).DateTime));
    EXPECT_NE(s.line->Label(14), QStringLiteral("12/03/2024 23:00:00"));
}

TEST_F(BarStoreTest, ViewedSeriesDrawWhatSeriesHoldingTheSamePointsDraw) {
    // 300 bars draw point by point; 5000 in the same width are thinned out by the line and
    // the bars (adaptive sampling).
    struct Case {
        int count;
        std::function<TQVSeries*(TQVPlot&)> create;
        std::function<TQVPointView&(const TQVBarStore&)> view;
    };
    const auto candles = [](TQVPlot& p) -> TQVSeries* { return new TQVCandleSeries(p); };
    const auto line = [](TQVPlot& p) -> TQVSeries* { return new TQVLineSeries(p); };
    const auto volume = [](TQVPlot& p) -> TQVSeries* { return new TQVVolumeSeries(p); };
    const auto price = [](const TQVBarStore& b) -> TQVPointView& { return b.PriceView(); };
    const auto close = [](const TQVBarStore& b) -> TQVPointView& { return b.CloseView(); };
    const auto volumes = [](const TQVBarStore& b) -> TQVPointView& { return b.VolumeView(); };
    for (const Case& c :
         {Case{300, candles, price}, Case{300, line, close}, Case{300, volume, volumes},
          Case{5000, candles, price}, Case{5000, line, close}, Case{5000, volume, volumes}}) {
        TQVBarStore bars;
        Fill(bars, c.count, 7);
        TQVPlot viewedPlot;
        TQVPlot heldPlot;
        viewedPlot.resize(800, 600);
        heldPlot.resize(800, 600);
        TQVSeries* viewed = c.create(viewedPlot);
        TQVSeries* held = c.create(heldPlot);
        SCOPED_TRACE(held->metaObject()->className());
        SCOPED_TRACE(c.count);
        viewed->SetView(&c.view(bars));
        const TQVPointView& view = c.view(bars);
        held->BeginUpdate();
        for (int i = 0; i < view.Count(); ++i) {
            held->AddOhlc(view.XValues()[i],
                          {view.OpenValues()[i], view.HighValues()[i], view.LowValues()[i],
                           view.YValues()[i]},
                          view.Label(i));
        }
        held->EndUpdate();
        for (TQVSeries* series : {viewed, held}) {
            series->SetColor(Qt::blue);
            series->Plot().BottomAxis()->SetMinMax(0, c.count + 10);
            series->Plot().RightAxis()->SetMinMax(0, 1200);
        }
        const QImage viewedImage = viewedPlot.ToPixmap(800, 600).toImage();
        const QImage heldImage = heldPlot.ToPixmap(800, 600).toImage();
        EXPECT_EQ(viewedImage, heldImage);
        EXPECT_GT(viewedImage.size().width(), 0);
        // Not two empty charts.
        int blue = 0;
        for (int y = 0; y < viewedImage.height(); ++y) {
            for (int x = 0; x < viewedImage.width(); ++x) {
                blue += viewedImage.pixelColor(x, y) == QColor(Qt::blue) ? 1 : 0;
            }
        }
        EXPECT_GT(blue, 100);
        EXPECT_EQ(viewed->ContainerFillCount(), 0);
        // A click measures the same distance to either, on the drawn points and beside them.
        const int mid = view.Count() / 2;
        const QPointF on(held->XToPixel(view.XValues()[mid]), held->YToPixel(view.YValues()[mid]));
        for (const QPointF point : {on, on + QPointF(0, 3), on + QPointF(2, 40)}) {
            EXPECT_EQ(viewed->HitDistance(point), held->HitDistance(point));
        }
        EXPECT_GE(viewed->HitDistance(on), 0);
    }
}

TEST_F(BarStoreTest, TheStoreAndItsSeriesOutliveEachOther) {
    auto bars = std::make_unique<TQVBarStore>();
    Fill(*bars, 50);
    auto* line = new TQVLineSeries(plot);
    auto* volume = new TQVVolumeSeries(plot);
    line->SetView(&bars->CloseView());
    volume->SetView(&bars->VolumeView());
    // A series that goes leaves the store and the other series as they are.
    delete volume;
    Fill(*bars, 1, 50);
    EXPECT_EQ(line->Count(), 51);
    EXPECT_EQ(bars->Count(), 51);
    // A store that goes leaves its series empty, and they hold points of their own again.
    bars.reset();
    EXPECT_EQ(line->Count(), 0);
    EXPECT_EQ(line->Label(0), QString());
    plot.ReplotNow();
    EXPECT_EQ(line->AddXY(3, 4), 0);
    EXPECT_EQ(line->Y(0), 4);
}

TEST_F(BarStoreTest, AViewedSeriesIsWrittenOnlyThroughItsStore) {
    Fill(store, 10);
    auto* line = new TQVLineSeries(plot);
    line->SetView(&store.CloseView());
    EXPECT_EQ(line->AddXY(10, 1), -1);
    line->SetY(0, 1);
    line->DeleteFirst(2);
    line->Clear();
    EXPECT_EQ(line->Count(), 10);
    EXPECT_EQ(line->Y(0), BarAt(0).Close);
    EXPECT_EQ(store.Count(), 10);
}

}  // namespace
