// Indicator records: titles, the build of every kind, showing and hiding with the companion
// lines, the box's axes and label, destruction, and the collections.
#include <QMouseEvent>
#include <QSignalSpy>
#include <functional>

#include "analysis/indicators/bollinger.h"
#include "analysis/indicators/cci.h"
#include "analysis/indicators/exponentialaverage.h"
#include "analysis/indicators/macd.h"
#include "analysis/indicators/movingaverage.h"
#include "analysis/indicators/rsi.h"
#include "analysis/indicators/stochastic.h"
#include "analysis/qvfunctioncyclesarray.h"
#include "analysis/qvfunctioncyclestrig.h"
#include "analysis/qvfunctiontobos.h"
#include "analysis/qvfunctiontrendic.h"
#include "chart/qvindics.h"
#include "indicfixture.h"
#include "plot/qvannotation.h"
#include "plot/qvaxis.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Titles

struct TitleCase {
    // A lambda puts the definition into the state to be titled, so a case can call setters after
    // Def.
    std::function<void(TQVIndicator&)> set;
    QString title;
};

// A minimal definition holding only the function code and period, with every other field left at
// its default.
TQVIndicator Def(std::uint8_t code, int period = 0) {
    TQVIndicator def;
    def.Function = code;
    def.Period = period;
    return def;
}

TEST(IndicatorTitleTest, NamesEveryKindWithItsParameters) {
    // Relative price, OBV, OBVO and volatility get an empty title, as qvitNone does; TrueOBOS is
    // titled without its period; CCI's title shows no constant.
    const std::vector<TitleCase> cases = {
        {[](TQVIndicator& d) { d = Def(qvitNone); }, QString()},
        {[](TQVIndicator& d) { d = Def(qvitMovingAverage, 18); }, "Moving Average (18)"},
        {[](TQVIndicator& d) { d = Def(qvitExpMovingAverage, 9); },
         "Exponential Moving Average (9)"},
        {[](TQVIndicator& d) {
             d = Def(qvitBollinger, 20);
             // A whole deviation prints without decimals, while 2.5 keeps its fraction.
             d.SetDeviation(2);
         },
         "Bollinger Bands (20:2)"},
        {[](TQVIndicator& d) {
             d = Def(qvitBollinger, 20);
             d.SetDeviation(2.5);
         },
         "Bollinger Bands (20:2.5)"},
        {[](TQVIndicator& d) { d = Def(qvitCyclesTrig); }, "Cycles-Trig (All Cycles)"},
        {[](TQVIndicator& d) {
             d = Def(qvitCyclesTrig);
             d.SetCycles(qv::qvcMini);
         },
         "Cycles-Trig (Mini Cycles)"},
        {[](TQVIndicator& d) {
             d = Def(qvitCyclesArray);
             d.SetCycles(qv::qvcBartTrade);
         },
         "Cycles-Array (Bartels Trade)"},
        {[](TQVIndicator& d) {
             d = Def(qvitCyclesArray);
             d.SetCycles(qv::qvcCustom);
         },
         "Cycles-Array (Custom)"},
        // A mode beyond the table, as a damaged template may hold, reads as All Cycles.
        {[](TQVIndicator& d) {
             d = Def(qvitCyclesTrig);
             d.SetCycles(9);
         },
         "Cycles-Trig (All Cycles)"},
        {[](TQVIndicator& d) { d = Def(qvitTrendic, 36); }, "Trendic (36)"},
        {[](TQVIndicator& d) { d = Def(qvitTrueOBOS, 5); }, "TrueOBOS"},
        {[](TQVIndicator& d) { d = Def(qvitRelativePrice, 5); }, QString()},
        {[](TQVIndicator& d) {
             // MACD's title lists Period, Small and Signal in that order.
             d = Def(qvitMACD, 26);
             d.Small = 12;
             d.Signal = 9;
         },
         "MACD (26:12:9)"},
        {[](TQVIndicator& d) { d = Def(qvitOBV, 5); }, QString()},
        {[](TQVIndicator& d) { d = Def(qvitOBVO, 5); }, QString()},
        {[](TQVIndicator& d) { d = Def(qvitRSI, 22); }, "RSI (22)"},
        {[](TQVIndicator& d) { d = Def(qvitStochastic, 11); }, "Stochastic (11)"},
        {[](TQVIndicator& d) { d = Def(qvitVolatility, 5); }, QString()},
        {[](TQVIndicator& d) {
             d = Def(qvitCCI, 20);
             d.SetConstant(0.015);
         },
         "CCI (20)"},
    };
    // Each case starts from a default definition, so no setting carries over from the previous
    // case.
    for (const TitleCase& c : cases) {
        TQVIndicator def;
        c.set(def);
        EXPECT_EQ(IndicatorTitle(def), c.title) << "code " << int(def.Function);
    }
}

// ---------------------------------------------------------------------------------------------
// Records on a chart

class IndicTest : public IndicChartFixture {
  protected:
    // Every test starts with 300 wavy bars on the candle series, so a line has data as soon as it
    // gets its source.
    void SetUp() override {
        IndicChartFixture::SetUp();
        bars = WavyBars(300);
        FillCandles(bars);
    }

    // Builds a record the way the chart does: chart set, built, source given.
    template <class Record>
    Record& Make(TQVIndicList<Record>& list, TQVIndicator& def) {
        // The order matters. The record needs its chart before Build creates anything on it, and
        // the source can go to the series only after Build has made it. RecomputeNow computes at
        // once, so the test can read points without waiting. Records built without a function
        // series get no source.
        Record& record = list.Add();
        record.SetChart(&plot);
        record.Build(def);
        if (record.Series() != nullptr) {
            record.Series()->SetSource(candles);
            record.Series()->RecomputeNow();
        }
        return record;
    }

    // Packs the candle series' x, open, high, low and y values in the form that the library's
    // bar-based indicators take.
    qv::BarValues Bars() const {
        return {candles->XValues(), candles->OpenValues(), candles->HighValues(),
                candles->LowValues(), candles->YValues()};
    }

    // Compares a drawn line point by point with the library's result. The count check comes first
    // to guard the indexing, and an empty line is rejected so that a test cannot pass by comparing
    // nothing.
    static void ExpectLine(const TQVSeries& series, const qv::IndicatorLine& expected) {
        ASSERT_EQ(series.Count(), static_cast<int>(expected.size()))
            << series.Title().toStdString();
        ASSERT_GT(series.Count(), 0);
        for (int i = 0; i < series.Count(); ++i) {
            ASSERT_DOUBLE_EQ(series.X(i), expected.x[i]) << i;
            ASSERT_DOUBLE_EQ(series.Y(i), expected.y[i]) << i;
        }
    }

    std::vector<TestBar> bars;
    // Members of the derived fixture, so both collections and their records are destroyed before
    // the base fixture's chart.
    TQVIndics overlays;
    TQVIndicBoxes boxes;
};

// Each overlay kind draws its function's line with the definition's pen on the price axes.
TEST_F(IndicTest, OverlaysDrawTheirFunctionWithTheDefinitionsPen) {
    // Weighted = 1 selects the weighted average. The default period is 18, as the expected call
    // and title show.
    TQVIndicator ma = Definition(qvitMovingAverage);
    ma.Weighted = 1;
    ma.Color = qvcolor::Fuchsia;
    ma.Width = 2;
    TQVIndic& maLine = Make(overlays, ma);
    ExpectLine(*maLine.Series(), qv::MovingAverage(candles->XValues(), candles->YValues(), 18,
                                                   qv::AverageKind::Weighted));
    // Fuchsia is full red plus full blue. Overlays draw against the price chart's right axis.
    EXPECT_EQ(maLine.Series()->Pen(), (TQVPen{QColor(0xFF, 0, 0xFF), 2, Qt::SolidLine}));
    EXPECT_EQ(maLine.Series()->Title(), QStringLiteral("Moving Average (18)"));
    EXPECT_EQ(maLine.Series()->VerticalAxis(), plot.RightAxis());
    // The record returns the address of the definition passed to Build, not of a copy.
    EXPECT_EQ(maLine.Indicator(), &ma);

    TQVIndicator ema = Definition(qvitExpMovingAverage);
    TQVIndic& emaLine = Make(overlays, ema);
    ExpectLine(*emaLine.Series(),
               qv::ExponentialMovingAverage(candles->XValues(), candles->YValues(), 18));

    // Exponential = 1 asks for bands around an exponential average, the true argument below. The
    // sub pen goes to the lower band, while the main series is the upper band.
    TQVIndicator bands = Definition(qvitBollinger);
    bands.SetDeviation(2.5);
    bands.Exponential = 1;
    bands.Color = qvcolor::Blue;
    bands.SetSubColor(qvcolor::Green);
    bands.SetSubWidth(3);
    TQVIndic& bandLines = Make(overlays, bands);
    const qv::BollingerLines expected =
        qv::Bollinger(candles->XValues(), candles->YValues(), 20, true, 2.5);
    ExpectLine(*bandLines.Series(), expected.upper);
    TQVSeries* lower = bandLines.Series()->Companion(TQVCompanion::LowerBand);
    ASSERT_NE(lower, nullptr);
    ExpectLine(*lower, expected.lower);
    EXPECT_EQ(lower->Pen(), (TQVPen{QColor(0, 0x80, 0), 3, Qt::SolidLine}));
    EXPECT_EQ(bandLines.Series()->Title(), QStringLiteral("Bollinger Bands (20:2.5)"));
    EXPECT_EQ(lower->Title(), bandLines.Series()->Title());
}

// What a box kind binds to its line and how its value axis looks.
struct BoxCase {
    std::uint8_t code;
    bool grid;
    QString format;  // empty: the axis' own default
    bool analysis;   // an analysis function (else a standard indicator or nothing)
    // The companion lines this kind must have; every other companion must be absent.
    QList<TQVCompanion> companions;
};

TEST_F(IndicTest, EveryBoxKindGetsItsFunctionAxisFormatAndGrid) {
    // A fresh chart's right axis gives the format that an untouched axis shows, for the kinds that
    // set none.
    const QString defaultFormat = TQVPlot().RightAxis()->ValueFormat();
    const QString four = QStringLiteral("###0.####");
    const std::vector<BoxCase> cases = {
        {qvitCyclesTrig, false, four, true, {}},
        {qvitCyclesArray, false, {}, true, {TQVCompanion::Smooth}},
        {qvitTrendic, false, {}, true, {}},
        {qvitTrueOBOS, false, {}, true, {}},
        {qvitRelativePrice, true, {}, false, {}},
        {qvitMACD, true, four, false, {TQVCompanion::Signal, TQVCompanion::Histogram}},
        {qvitOBV, true, {}, false, {}},
        {qvitOBVO, true, {}, false, {}},
        {qvitRSI, true, {}, false, {}},
        {qvitStochastic, true, {}, false, {}},
        {qvitVolatility, true, {}, false, {}},
        {qvitCCI, true, {}, false, {}},
    };
    // Reserving keeps each definition at a fixed address. Each built box keeps a pointer to its
    // definition, so push_back must not reallocate while boxes hold those pointers.
    std::vector<TQVIndicator> defs;
    defs.reserve(cases.size());
    for (const BoxCase& c : cases) {
        defs.push_back(Definition(c.code));
        defs.back().Color = qvcolor::Blue;
        defs.back().Width = 2;
        TQVIndicBox& box = Make(boxes, defs.back());
        SCOPED_TRACE(IndicatorTypeName(c.code).toStdString());

        TQVFunctionSeries* line = box.Series();
        ASSERT_NE(line, nullptr);
        ASSERT_NE(box.VertAxis(), nullptr);
        ASSERT_NE(box.HorizAxis(), nullptr);
        // The line draws against the box's own pair of axes, which the chart also finds by the
        // box's two axis IDs.
        EXPECT_EQ(line->VerticalAxis(), box.VertAxis());
        EXPECT_EQ(line->HorizontalAxis(), box.HorizAxis());
        EXPECT_EQ(plot.CustomAxis(box.VertAxisID()), box.VertAxis());
        EXPECT_EQ(plot.CustomAxis(box.HorizAxisID()), box.HorizAxis());
        EXPECT_EQ(line->Pen(), (TQVPen{Qt::blue, 2, Qt::SolidLine}));

        // Only the standard indicators show a grid; the four analysis kinds do not.
        EXPECT_EQ(box.VertAxis()->GridVisible(), c.grid);
        EXPECT_TRUE(box.VertAxis()->IsVertical());
        EXPECT_FALSE(box.VertAxis()->OtherSide());
        EXPECT_EQ(box.VertAxis()->LineWidth(), 1);
        EXPECT_EQ(box.VertAxis()->MinimumOffset(), 3);
        EXPECT_EQ(box.VertAxis()->MaximumOffset(), 3);
        EXPECT_FALSE(box.HorizAxis()->IsVertical());
        EXPECT_FALSE(box.HorizAxis()->GridVisible());
        // The horizontal axis separates the box: width 2, no labels and no grid.
        EXPECT_EQ(box.HorizAxis()->LineWidth(), 2);
        EXPECT_EQ(box.HorizAxis()->LabelStyle(), TQVLabelStyle::None);
        if (c.code != qvitTrendic && c.code != qvitTrueOBOS) {  // these format their own axis
            EXPECT_EQ(box.VertAxis()->ValueFormat(), c.format.isEmpty() ? defaultFormat : c.format);
        }

        // Analysis kinds bind an analysis object. The rest bind a standard function or, for four
        // kinds, nothing.
        EXPECT_EQ(line->Analysis() != nullptr, c.analysis);
        // These four kinds are built without a function, so their line stays empty and has no
        // companions.
        const bool empty = c.code == qvitRelativePrice || c.code == qvitOBV || c.code == qvitOBVO ||
                           c.code == qvitVolatility;
        EXPECT_EQ(line->HasFunction(), !empty);
        for (TQVCompanion which : {TQVCompanion::LowerBand, TQVCompanion::Signal,
                                   TQVCompanion::Histogram, TQVCompanion::Smooth}) {
            EXPECT_EQ(line->Companion(which) != nullptr, c.companions.contains(which));
        }
        // Lines that have a function already hold points, because Make recomputed them.
        EXPECT_EQ(line->Count() == 0, empty);

        const QString title = IndicatorTitle(defs.back());
        EXPECT_EQ(line->Title(), title);
        // The label pads the title with one space on each side.
        EXPECT_EQ(box.Label()->Text(), QStringLiteral(" ") + title + QStringLiteral(" "));
        EXPECT_TRUE(box.Visible());
    }
}

// The analysis functions get the definition's settings, and the trend oscillators keep the
// line's pen (they do not apply pens of their own).
TEST_F(IndicTest, AnalysisBoxesTakeTheirSettingsFromTheDefinition) {
    // The cycle mode reaches the function object, which is found by casting Analysis() to the
    // concrete type.
    TQVIndicator trig = Definition(qvitCyclesTrig);
    trig.SetCycles(qv::qvcBartTrade);
    auto* trigFunction =
        dynamic_cast<qv::TQVFunctionCyclesTrig*>(Make(boxes, trig).Series()->Analysis());
    ASSERT_NE(trigFunction, nullptr);
    EXPECT_EQ(trigFunction->Cycles(), qv::qvcBartTrade);

    TQVIndicator array = Definition(qvitCyclesArray);
    array.SetCycles(qv::qvcMini);
    array.SetSubColor(qvcolor::Lime);
    array.SetSubWidth(2);
    TQVIndicBox& arrayBox = Make(boxes, array);
    auto* arrayFunction = dynamic_cast<qv::TQVFunctionCyclesArray*>(arrayBox.Series()->Analysis());
    ASSERT_NE(arrayFunction, nullptr);
    EXPECT_EQ(arrayFunction->Cycles(), qv::qvcMini);
    TQVSeries* smooth = arrayBox.Series()->Companion(TQVCompanion::Smooth);
    EXPECT_EQ(smooth->Pen(), (TQVPen{Qt::green, 2, Qt::SolidLine}));
    // From 300 bars, the line and its smooth companion each get 380 points: the bars plus an
    // 80-bar projection.
    EXPECT_EQ(smooth->Count(), 380);
    EXPECT_EQ(arrayBox.Series()->Count(), 380);

    TQVIndicator trend = Definition(qvitTrendic);
    trend.Period = 24;
    trend.Color = qvcolor::Fuchsia;
    TQVIndicBox& trendBox = Make(boxes, trend);
    auto* trendic = dynamic_cast<qv::TQVFunctionTrendic*>(trendBox.Series()->Analysis());
    ASSERT_NE(trendic, nullptr);
    // DefParams() is off for both trend functions, and Trendic's period is the definition's 24.
    EXPECT_FALSE(trendic->DefParams());
    EXPECT_DOUBLE_EQ(trendic->Period(), 24);

    TQVIndicator tobos = Definition(qvitTrueOBOS);
    tobos.Color = qvcolor::Fuchsia;
    TQVIndicBox& tobosBox = Make(boxes, tobos);
    auto* oscillator = dynamic_cast<qv::TQVFunctionTOBOS*>(tobosBox.Series()->Analysis());
    ASSERT_NE(oscillator, nullptr);
    EXPECT_FALSE(oscillator->DefParams());

    plot.ReplotNow();  // the first draws run the functions' before-draw handlers
    // The colour still matches the definition after those handlers have run. The value axes'
    // formats and TrueOBOS's five custom labels are checked only after a draw.
    EXPECT_EQ(trendBox.Series()->Color(), QColor(0xFF, 0, 0xFF));
    EXPECT_EQ(tobosBox.Series()->Color(), QColor(0xFF, 0, 0xFF));
    EXPECT_EQ(trendBox.VertAxis()->ValueFormat(), QStringLiteral("#,##0.### deg"));
    EXPECT_EQ(tobosBox.VertAxis()->ValueFormat(), QStringLiteral("#,##0.###%"));
    EXPECT_EQ(tobosBox.VertAxis()->CustomLabels().size(), 5);
}

// The standard indicators of the boxes compute what the analysis library computes with the
// definition's parameters.
TEST_F(IndicTest, StandardBoxesComputeWithTheDefinitionsParameters) {
    // Period is the long average, Small the short one and Signal the signal average, passed to
    // Macd in that order.
    TQVIndicator macd = Definition(qvitMACD);
    macd.Period = 20;
    macd.Small = 8;
    macd.Signal = 5;
    macd.SetSubColor(qvcolor::Lime);
    macd.SetSubWidth(2);
    // The histogram has its own colour and width, apart from the signal line's sub pen.
    macd.HistColor = qvcolor::Grey;
    macd.SetHistWidth(3);
    TQVIndicBox& macdBox = Make(boxes, macd);
    const qv::MacdLines lines = qv::Macd(candles->XValues(), candles->YValues(), 20, 8, 5);
    ExpectLine(*macdBox.Series(), lines.macd);
    ExpectLine(*macdBox.Series()->Companion(TQVCompanion::Signal), lines.signal);
    ExpectLine(*macdBox.Series()->Companion(TQVCompanion::Histogram), lines.histogram);
    EXPECT_EQ(macdBox.Series()->Companion(TQVCompanion::Signal)->Pen(),
              (TQVPen{Qt::green, 2, Qt::SolidLine}));
    EXPECT_EQ(macdBox.Series()->Companion(TQVCompanion::Histogram)->Pen(),
              (TQVPen{QColor(0x80, 0x80, 0x80), 3, Qt::SolidLine}));

    TQVIndicator rsiOpenClose = Definition(qvitRSI);
    // The default RSI uses period 22 with the open-close style, and Weighted = 1 switches it to
    // close-only.
    ExpectLine(*Make(boxes, rsiOpenClose).Series(), qv::Rsi(Bars(), 22, qv::RsiStyle::OpenClose));
    TQVIndicator rsiClose = Definition(qvitRSI);
    rsiClose.Period = 14;
    rsiClose.Weighted = 1;
    ExpectLine(*Make(boxes, rsiClose).Series(), qv::Rsi(Bars(), 14, qv::RsiStyle::Close));

    TQVIndicator stochastic = Definition(qvitStochastic);
    // The default stochastic period is 11.
    ExpectLine(*Make(boxes, stochastic).Series(), qv::Stochastic(Bars(), 11));

    TQVIndicator cci = Definition(qvitCCI);
    cci.Period = 15;
    cci.SetConstant(0.02);
    // The CCI period and constant both pass straight to the library call.
    ExpectLine(*Make(boxes, cci).Series(), qv::Cci(Bars(), 15, 0.02));
}

// A box's label: red with white bold 11-pixel Arial text, centred, hidden until the box shows.
TEST_F(IndicTest, ABoxLabelIsTheCaptionOfTheBox) {
    TQVIndicator def = Definition(qvitRSI);
    // An inactive definition makes the box start hidden, label included.
    def.Active = false;
    TQVIndicBox& box = Make(boxes, def);
    TQVAnnotation* label = box.Label();
    ASSERT_NE(label, nullptr);
    // The label is registered among the chart's tools.
    EXPECT_TRUE(plot.Tools().contains(label));
    EXPECT_EQ(label->Background(), QColor(Qt::red));
    EXPECT_EQ(label->TextColor(), QColor(Qt::white));
    EXPECT_TRUE(label->Font().bold());
    EXPECT_EQ(label->Font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(label->Font().pixelSize(), 11);
    EXPECT_EQ(label->Alignment(), Qt::Alignment(Qt::AlignHCenter));
    EXPECT_EQ(label->Text(), QStringLiteral(" RSI (22) "));
    EXPECT_FALSE(label->Active());
    EXPECT_FALSE(box.Visible());

    // A click on the shown label raises LabelClick with the box.
    box.SetVisible(true);
    // Positions the label and draws once, so that the label has a rectangle to click.
    label->SetPosition(100, 120);
    plot.ReplotNow();
    QSignalSpy clicks(&box, &TQVIndicBox::LabelClick);
    // The click goes to the child widget at the plot's centre, with the label's centre mapped into
    // that widget's coordinates.
    QWidget* surface = plot.childAt(plot.rect().center());
    ASSERT_NE(surface, nullptr);
    const QPoint at = surface->mapFrom(&plot, label->Rect().center());
    QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(clicks.count(), 1);
    // The signal's single argument is the box itself.
    EXPECT_EQ(clicks.front().front().value<TQVIndicBox*>(), &box);
}

// Hiding and showing a record takes its companion lines along; a companion switched off alone
// stays off when the record shows again. A box also shows and hides its axes and label.
TEST_F(IndicTest, SetVisibleTakesTheCompanionsAxesAndLabelAlong) {
    TQVIndicator macd = Definition(qvitMACD);
    macd.Exponential = 0;  // histogram switched off
    TQVIndicBox& box = Make(boxes, macd);
    TQVSeries* signal = box.Series()->Companion(TQVCompanion::Signal);
    TQVSeries* histogram = box.Series()->Companion(TQVCompanion::Histogram);
    // Snapshot order: box, line, signal, histogram, value axis, separator axis, and whether the
    // label is active.
    auto state = [&] {
        return std::vector<bool>{
            box.Visible(),        box.Series()->Visible(),   signal->Visible(),
            histogram->Visible(), box.VertAxis()->Visible(), box.HorizAxis()->Visible(),
            box.Label()->Active()};
    };
    EXPECT_EQ(state(), (std::vector<bool>{true, true, true, false, true, true, true}));
    // The histogram's switch reads off, as the definition set it.
    EXPECT_FALSE(box.CompanionShown(TQVCompanion::Histogram));
    box.SetVisible(false);
    EXPECT_EQ(state(), (std::vector<bool>(7, false)));
    box.SetVisible(true);
    // Showing the box again brings back the line and signal but leaves the histogram off, since
    // its own switch still says off.
    EXPECT_EQ(state(), (std::vector<bool>{true, true, true, false, true, true, true}));
    box.SetCompanionShown(TQVCompanion::Histogram, true);
    EXPECT_TRUE(histogram->Visible());
    box.SetCompanionShown(TQVCompanion::Signal, false);
    EXPECT_FALSE(signal->Visible());

    TQVIndicator array = Definition(qvitCyclesArray);
    // Built inactive: the smooth companion and the axes start hidden along with the line.
    array.Active = false;
    TQVIndicBox& arrayBox = Make(boxes, array);
    TQVSeries* smooth = arrayBox.Series()->Companion(TQVCompanion::Smooth);
    EXPECT_FALSE(smooth->Visible());
    EXPECT_FALSE(arrayBox.Series()->Visible());
    EXPECT_FALSE(arrayBox.VertAxis()->Visible());
    arrayBox.SetVisible(true);
    EXPECT_TRUE(smooth->Visible());
    EXPECT_TRUE(arrayBox.VertAxis()->Visible());

    TQVIndicator bands = Definition(qvitBollinger);
    TQVIndic& overlay = Make(overlays, bands);
    TQVSeries* lower = overlay.Series()->Companion(TQVCompanion::LowerBand);
    EXPECT_TRUE(lower->Visible());
    overlay.SetVisible(false);
    EXPECT_FALSE(overlay.Series()->Visible());
    EXPECT_FALSE(lower->Visible());
    // The definition keeps what it was built with.
    EXPECT_TRUE(bands.Active);
}

// Destroying a box frees its label, then deletes its value axis and its separator axis from the
// chart, then its line with the companions.
TEST_F(IndicTest, DestroyingABoxRemovesItsLabelAxesAndLinesInOrder) {
    // Counts taken first, so the fixture's own series and axes are not part of the later checks.
    const int seriesBefore = static_cast<int>(plot.Series().size());
    const int axesBefore = static_cast<int>(plot.CustomAxes().size());
    TQVIndicator keep = Definition(qvitRSI);
    TQVIndicBox& kept = Make(boxes, keep);
    TQVIndicator macd = Definition(qvitMACD);
    TQVIndicBox& box = Make(boxes, macd);
    const int vertId = box.VertAxisID();
    const int horizId = box.HorizAxisID();
    EXPECT_NE(vertId, horizId);
    // RSI adds one series and MACD adds three: its line, signal and histogram.
    EXPECT_EQ(static_cast<int>(plot.Series().size()), seriesBefore + 1 + 3);

    QStringList order;
    // Records each object's name when it is destroyed, to check the order.
    auto watch = [&order](QObject* object, const QString& name) {
        QObject::connect(object, &QObject::destroyed, [&order, name] { order << name; });
    };
    watch(box.Label(), "label");
    watch(box.VertAxis(), "vertical");
    watch(box.HorizAxis(), "horizontal");
    watch(box.Series()->Companion(TQVCompanion::Signal), "signal");
    watch(box.Series(), "line");
    // Index 1 is the MACD box; the RSI box stays at index 0.
    boxes.Delete(1);
    ASSERT_EQ(order.size(), 5);
    // The label and both axes go first, in that order. Among the line and its signal only
    // membership is checked, not order.
    EXPECT_EQ(order.mid(0, 3), (QStringList{"label", "vertical", "horizontal"}));
    EXPECT_TRUE(order.mid(3).contains("line") && order.mid(3).contains("signal"));

    EXPECT_EQ(plot.CustomAxis(vertId), nullptr);
    EXPECT_EQ(plot.CustomAxis(horizId), nullptr);
    // Only the kept RSI box's two axes remain, and its label is the one tool left.
    EXPECT_EQ(static_cast<int>(plot.CustomAxes().size()), axesBefore + 2);
    EXPECT_EQ(static_cast<int>(plot.Series().size()), seriesBefore + 1);
    EXPECT_EQ(plot.Tools().size(), 1);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(&boxes.Item(0), &kept);
    // Drawing after the delete runs the chart without the removed objects.
    plot.ReplotNow();

    // Overlays free their line with its lower band.
    TQVIndicator bands = Definition(qvitBollinger);
    Make(overlays, bands);
    // Bollinger adds two series, its upper and lower band.
    EXPECT_EQ(static_cast<int>(plot.Series().size()), seriesBefore + 1 + 2);
    overlays.Clear();
    boxes.Clear();
    EXPECT_EQ(static_cast<int>(plot.Series().size()), seriesBefore);
    // Clearing both lists returns the chart to its counts from before the test.
    EXPECT_EQ(static_cast<int>(plot.CustomAxes().size()), axesBefore);
    EXPECT_TRUE(plot.Tools().isEmpty());
    plot.ReplotNow();
}

// Records outliving their chart, or built without one, are destroyed without touching it.
TEST_F(IndicTest, RecordsWithoutAChartKeepOnlyTheirDefinition) {
    // Without SetChart, Build only records the definition: no line, no label, and axis ID -1.
    TQVIndicator def = Definition(qvitCCI);
    TQVIndicBoxes orphans;
    TQVIndicBox& box = orphans.Add();
    box.Build(def);
    EXPECT_EQ(box.Indicator(), &def);
    EXPECT_EQ(box.Series(), nullptr);
    EXPECT_EQ(box.Label(), nullptr);
    EXPECT_EQ(box.VertAxisID(), -1);

    auto chart = std::make_unique<TQVPlot>();
    TQVIndicBox& late = orphans.Add();
    late.SetChart(chart.get());
    late.Build(def);
    ASSERT_NE(late.Series(), nullptr);
    // Destroying the chart makes the record forget both the chart and its line, and clearing the
    // list afterwards does not touch the freed chart.
    chart.reset();
    EXPECT_EQ(late.Chart(), nullptr);
    EXPECT_EQ(late.Series(), nullptr);
    orphans.Clear();
}

// The cycle functions project 80 bars beyond the last bar; those points stay on the line and are
// drawn in the right margin the chart keeps beside the last bar.
TEST_F(IndicTest, CycleProjectionsAreDrawnInTheRightMargin) {
    TQVIndicator def = Definition(qvitCyclesTrig);
    def.Color = qvcolor::Fuchsia;
    def.Width = 2;
    TQVIndicBox& box = Make(boxes, def);
    // The box's value axis takes 60 to 100 percent, and the price axis ends at 60 percent.
    box.VertAxis()->SetStartPercent(60);
    box.VertAxis()->SetEndPercent(100);
    box.HorizAxis()->SetPositionPercent(60);
    plot.RightAxis()->SetEndPercent(60);
    const int margin = 150;
    // Both horizontal axes span the 300 bars and keep a margin of 150 after the last bar, where
    // the 80 projected points must fall.
    for (TQVAxis* axis : {plot.BottomAxis(), box.HorizAxis()}) {
        axis->SetMinMax(0, 299);
        axis->SetMaximumOffset(margin);
    }
    // Points 300 to 379 are the projection, so the last x is 379.
    ASSERT_EQ(box.Series()->Count(), 380);
    EXPECT_DOUBLE_EQ(box.Series()->X(379), 379);

    const QImage image = plot.ToPixmap().toImage();
    // The last real bar's pixel marks where the margin begins. Fuchsia pixels to its right, inside
    // the box's pane, can only come from the projection.
    const int lastBar = static_cast<int>(box.Series()->XToPixel(299));
    const QRect pane = box.VertAxis()->PaneRect();
    int projected = 0;
    for (int x = lastBar + 3; x < plot.PlotArea().right(); ++x) {
        for (int y = pane.top(); y <= pane.bottom(); ++y) {
            projected += image.pixelColor(x, y) == QColor(0xFF, 0, 0xFF) ? 1 : 0;
        }
    }
    // The last projected point lies past the middle of the margin, and more fuchsia pixels than
    // the margin's width are drawn.
    EXPECT_GT(box.Series()->XToPixel(379), lastBar + margin / 2);
    EXPECT_GT(projected, margin);
}

// A cycle function that finds no cycle beeps through the chart's hook.
TEST_F(IndicTest, ABoxBeepsThroughTheChartsHook) {
    int beeps = 0;
    // The hook counts beeps. The flat bars, all 50 with no volume, leave the trig function no
    // cycle to find.
    plot.SetBeepHook([&beeps] { ++beeps; });
    FillCandles(std::vector<TestBar>(100, TestBar{50, 50, 50, 50, 0}));
    TQVIndicator def = Definition(qvitCyclesTrig);
    Make(boxes, def);
    Settle();
    // Exactly one beep is expected for the one box.
    EXPECT_EQ(beeps, 1);
}

// Definitions from damaged templates (zero or negative periods, a mode beyond the table) build
// and compute without failing.
TEST_F(IndicTest, DamagedDefinitionsBuildWithoutFailing) {
    std::vector<TQVIndicator> defs;
    // Every kind code, each with period 0 and -5 for Period, Small and Signal, and with an
    // out-of-range cycle mode of 42.
    for (int code = 0; code < kIndicatorTypeCount; ++code) {
        for (int period : {0, -5}) {
            TQVIndicator def = Definition(static_cast<std::uint8_t>(code));
            def.Period = period;
            def.Small = period;
            def.Signal = period;
            def.SetCycles(42);
            defs.push_back(def);
        }
    }
    // All definitions are collected before any record is built. Later push_backs therefore cannot
    // move a definition that a record already points to.
    for (TQVIndicator& def : defs) {
        if (IsOverlayType(def.Function)) {
            Make(overlays, def);
        } else {
            Make(boxes, def);
        }
    }
    Settle();
    plot.ReplotNow();
    // Passes when every record was built and the chart computed and drew without failing.
    EXPECT_EQ(overlays.Count() + boxes.Count(), static_cast<int>(defs.size()));
}

// New settings replace the function and retitle the line without writing into the definition;
// companion lines that stay keep their pens.
TEST_F(IndicTest, ApplySettingsRebindsWithoutTouchingTheDefinition) {
    TQVIndicator def = Definition(qvitBollinger);
    TQVIndic& overlay = Make(overlays, def);
    TQVSeries* lower = overlay.Series()->Companion(TQVCompanion::LowerBand);
    // The lower band's pen, as its editor changes it, stays through a rebind.
    TQVIndicator settings = overlay.Settings();
    // Settings() gives the record's working copy. Pens changed on it reach the lines through
    // ApplyPens alone.
    settings.SetSubColor(FromQColor(Qt::cyan));
    settings.SetSubWidth(2);
    overlay.ApplyPens(settings);
    EXPECT_EQ(lower->Pen().Width, 2);
    settings.Period = 30;
    // ApplySettings rebinds the function with period 30, and RecomputeNow redraws the line at
    // once.
    overlay.ApplySettings(settings);
    overlay.Series()->RecomputeNow();
    // The caller's definition keeps period 20; only the record's settings change.
    EXPECT_EQ(def.Period, 20);
    EXPECT_EQ(overlay.Settings().Period, 30);
    EXPECT_EQ(overlay.Series()->Title(), QStringLiteral("Bollinger Bands (30:2)"));
    EXPECT_EQ(lower->Title(), overlay.Series()->Title());
    EXPECT_EQ(lower->Pen().Color, QColor(Qt::cyan));
    // Exponential stays off and the deviation stays 2 from the defaults, as the title shows.
    ExpectLine(*overlay.Series(),
               qv::Bollinger(candles->XValues(), candles->YValues(), 30, false, 2).upper);

    // A box changed to another kind: the value axis, the companions and the label follow.
    TQVIndicator macd = Definition(qvitMACD);
    TQVIndicBox& box = Make(boxes, macd);
    TQVIndicator rsi = Definition(qvitRSI);
    // Changing MACD to RSI makes the grid appear and the signal companion go.
    box.ApplySettings(rsi);
    box.Series()->RecomputeNow();
    Settle();
    EXPECT_TRUE(box.VertAxis()->GridVisible());
    EXPECT_EQ(box.Series()->Companion(TQVCompanion::Signal), nullptr);
    EXPECT_EQ(box.Label()->Text(), QStringLiteral(" RSI (22) "));
    ExpectLine(*box.Series(), qv::Rsi(Bars(), 22, qv::RsiStyle::OpenClose));
    TQVIndicator trig = Definition(qvitCyclesTrig);
    // Changing RSI to cycles-trig drops the grid and sets the four-decimal format.
    box.ApplySettings(trig);
    EXPECT_FALSE(box.VertAxis()->GridVisible());
    EXPECT_EQ(box.VertAxis()->ValueFormat(), QStringLiteral("###0.####"));
    EXPECT_EQ(box.Title(), QStringLiteral("Cycles-Trig (All Cycles)"));
}

// A box changed from TrueOBOS to RSI does not keep the oscillator's percent format, band labels
// and fixed range on its value axis.
TEST_F(IndicTest, ABoxChangedToAnotherKindStartsWithAFreshValueAxis) {
    // A freshly built RSI box gives the value format to compare with.
    TQVIndicator rsi = Definition(qvitRSI);
    TQVIndicBox& fresh = Make(boxes, rsi);
    TQVIndicator tobos = Definition(qvitTrueOBOS);
    TQVIndicBox& box = Make(boxes, tobos);
    // A draw lets TrueOBOS put its labels and fixed range on the axis before the change.
    plot.ReplotNow();
    ASSERT_EQ(box.VertAxis()->CustomLabels().size(), 5);
    ASSERT_FALSE(box.VertAxis()->Automatic());
    box.ApplySettings(rsi);
    Settle();
    plot.ReplotNow();
    // After the change, the value axis matches a fresh RSI box's: no custom labels, the same
    // format and an automatic range.
    EXPECT_TRUE(box.VertAxis()->CustomLabels().isEmpty());
    EXPECT_EQ(box.VertAxis()->ValueFormat(), fresh.VertAxis()->ValueFormat());
    EXPECT_TRUE(box.VertAxis()->Automatic());
}

// A companion switched off alone stays off when the settings change, and shows in them.
TEST_F(IndicTest, CompanionSwitchesLiveInTheSettings) {
    TQVIndicator macd = Definition(qvitMACD);
    TQVIndicBox& box = Make(boxes, macd);
    // Switching the signal off is written into the record's settings as SubVisible 0, but not into
    // the caller's definition.
    box.SetCompanionShown(TQVCompanion::Signal, false);
    EXPECT_EQ(box.Settings().SubVisible, 0);
    EXPECT_EQ(macd.SubVisible, 1);
    TQVIndicator settings = box.Settings();
    settings.Period = 30;
    box.ApplySettings(settings);
    // A period change keeps the signal switched off while the histogram keeps showing.
    EXPECT_FALSE(box.CompanionShown(TQVCompanion::Signal));
    EXPECT_FALSE(box.Series()->Companion(TQVCompanion::Signal)->Visible());
    EXPECT_TRUE(box.Series()->Companion(TQVCompanion::Histogram)->Visible());
    EXPECT_EQ(box.Title(), QStringLiteral("MACD (30:12:9)"));
    // Lines without a switch of their own are always on.
    box.SetCompanionShown(TQVCompanion::LowerBand, false);
    EXPECT_TRUE(box.CompanionShown(TQVCompanion::LowerBand));
}

// Building a record again replaces what the previous build made.
TEST_F(IndicTest, BuildingAgainReplacesThePreviousBuild) {
    const auto seriesBefore = plot.Series().size();
    TQVIndicator macd = Definition(qvitMACD);
    TQVIndicBox& box = Make(boxes, macd);
    TQVIndicator cci = Definition(qvitCCI);
    // A second Build with CCI replaces MACD's line, companions, axes and label instead of adding
    // to them.
    box.Build(cci);
    Settle();
    EXPECT_EQ(box.Indicator(), &cci);
    EXPECT_EQ(plot.Series().size(), seriesBefore + 1);
    // Two custom axes and one label remain, the parts of a single box.
    EXPECT_EQ(plot.CustomAxes().size(), 2);
    EXPECT_EQ(plot.Tools().size(), 1);
    EXPECT_EQ(box.Label()->Text(), QStringLiteral(" CCI (20) "));
}

// Identifiers are given in order and never reused; Delete out of range does nothing.
TEST(IndicListTest, AddressesRecordsByIndexWithIdentifiersNeverReused) {
    // Identifiers count up from 0 within each list.
    TQVIndicBoxes boxes;
    boxes.Add();
    TQVIndicBox& second = boxes.Add();
    boxes.Add();
    EXPECT_EQ(boxes.Count(), 3);
    EXPECT_EQ(second.Id(), 1);
    EXPECT_EQ(boxes.IndexOf(&second), 1);
    // Deleting index 0 shifts later records down, and the out-of-range indexes 7 and -1 are
    // ignored.
    boxes.Delete(0);
    boxes.Delete(7);
    boxes.Delete(-1);
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.IndexOf(&second), 0);
    // The next identifier is 3, not 2, even though only two records remain.
    EXPECT_EQ(boxes.Add().Id(), 3);
    // A null pointer is never found and gives -1.
    EXPECT_EQ(boxes.IndexOf(nullptr), -1);
    boxes.Clear();
    EXPECT_EQ(boxes.Count(), 0);
}

}  // namespace
