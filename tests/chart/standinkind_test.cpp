// A kind of indicator made here, in the test alone, is offered, drawn, edited and kept in a
// template like the built-in ones: adding a kind needs nothing but the kind and its registration.
#include <QAction>
#include <QComboBox>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/xmldocument.h"
#include "chart/indicatorkinds.h"
#include "chart/templatefields.h"
#include "chartwindowfixture.h"
#include "plot/qvannotation.h"
#include "plot/qvcandleseries.h"
#include "plot/qvfunctionseries.h"
#include "widgets/rangespinbox.h"

namespace {

constexpr std::uint8_t kSpreadCode = 77;

// The range of each bar times a scale, in a box; the scale is kept in Small and written as the
// Indicator element's "Scale".
class SpreadKind : public TQVIndicatorKind {
  public:
    SpreadKind() : TQVIndicatorKind(kSpreadCode, QStringLiteral("Spread"), TQVIndicatorPane::Box) {}

    void SetDefaults(TQVIndicator& def) const override {
        def.Small = 3;
        def.Color = qvcolor::Green;
    }
    QString Title(const TQVIndicator& settings) const override {
        return TitleWith({QString::number(settings.Small)});
    }
    std::optional<TQVKindMenuItem> AddItem() const override {
        return TQVKindMenuItem{Name(), QStringLiteral("Add a Spread Indicator Box"), 9};
    }
    bool Bind(TQVFunctionSeries& line, const TQVIndicator& settings) const override {
        line.SetComputation(
            [scale = settings.Small](const TQVSeries& source, TQVFunctionSeries& output) {
                std::vector<double> range;
                for (std::size_t i = 0; i < source.HighValues().size(); ++i) {
                    range.push_back(scale * (source.HighValues()[i] - source.LowValues()[i]));
                }
                output.AssignPoints(source.XValues(), range);
            });
        return true;
    }
    QString EditorGroup() const override { return Name(); }
    void BuildEditors(TQVKindEditors& editors) const override {
        editors.Period(
            QStringLiteral("Scale:"), QStringLiteral("spinScaleSpread"),
            [](const TQVIndicator& s) { return s.Small; },
            [](TQVIndicator& s, int scale) { s.Small = scale; });
    }
    void WriteAttributes(XmlElement& element, const TQVIndicator& indicator,
                         const QLocale& /*numbers*/) const override {
        element.SetAttribute(QStringLiteral("Scale"), TemplateFields::Text(indicator.Small));
    }
    void ReadAttributes(const TQVTemplateReader& /*reader*/, const XmlElement& element,
                        TQVIndicator& indicator) const override {
        indicator.Small = TQVTemplateReader::Int(element, "Scale", 0);
    }
};

// Registered before the main window is made and taken out after it is gone.
struct SpreadRegistration {
    SpreadRegistration() {
        registered = TQVIndicatorKinds::Register(std::make_unique<SpreadKind>());
    }
    ~SpreadRegistration() { TQVIndicatorKinds::Unregister(kSpreadCode); }
    bool registered = false;
};

class StandInKindTest : public SpreadRegistration, public ChartFeedTest {};

TEST_F(StandInKindTest, IsOfferedDrawnInABoxEditedAndKeptInATemplate) {
    ASSERT_TRUE(registered);
    // A second kind with the same code is refused.
    EXPECT_FALSE(TQVIndicatorKinds::Register(std::make_unique<SpreadKind>()));
    CreateWithFeeds(qvdsESignal);
    TfrmChart* chart = Main().OpenChart(qvdsESignal, QStringLiteral("EURUSD"), qviMin5);
    ASSERT_TRUE(WaitForHistory(chart));
    const TQVIndicatorCommands& cmd = chart->Indicators().Commands();
    const TQVTemplateCommands& tpl = chart->Templates().Commands();

    // Offered last in the "Indicators" menu, in a section of its own.
    const QList<QAction*> items = cmd.subIndicatorAdd->menu()->actions();
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items.last()->text(), QStringLiteral("Spread"));
    EXPECT_EQ(items.last()->toolTip(), QStringLiteral("Add a Spread Indicator Box"));
    EXPECT_TRUE(items[items.size() - 2]->isSeparator());
    ASSERT_EQ(cmd.AddItem(kSpreadCode), items.last());

    // Chosen, it draws in a box of its own: each bar's range times 3, under its title.
    const int boxes = chart->Model().Boxes().Count();
    items.last()->trigger();
    ASSERT_EQ(chart->Model().Boxes().Count(), boxes + 1);
    const TQVIndicBox& box = chart->Model().Boxes().Item(boxes);
    EXPECT_EQ(box.Title(), QStringLiteral("Spread (3)"));
    EXPECT_TRUE(box.Label()->Text().contains(QStringLiteral("Spread (3)")));
    EXPECT_EQ(cmd.cbIndics->currentText(), QStringLiteral("Spread (3)"));
    const TQVSeries& candles = *box.Series()->Source();
    ASSERT_GT(candles.Count(), 0);
    ASSERT_EQ(box.Series()->Count(), candles.Count());
    for (int i : {0, candles.Count() - 1}) {
        EXPECT_DOUBLE_EQ(box.Series()->Y(i),
                         3 * (candles.HighValues()[i] - candles.LowValues()[i]));
    }

    // Its own editor changes the scale, and the line with it.
    auto* scale = chart->Indicators().KindEditors().Editor<TQVRangeSpinBox>(
        QStringLiteral("spinScaleSpread"));
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->value(), 3);
    emit scale->Stepped(5);
    box.Series()->RecomputeNow();
    EXPECT_EQ(box.Title(), QStringLiteral("Spread (5)"));
    EXPECT_DOUBLE_EQ(box.Series()->Y(0), 5 * (candles.HighValues()[0] - candles.LowValues()[0]));

    // Saved, the template holds its code and scale; read back and applied, it draws again.
    ASSERT_TRUE(chart->Templates().SaveTemplateAs(QStringLiteral("Spreads")));
    const QString path = TemplatePath() + QStringLiteral("/Spreads.xml");
    const QByteArray saved = ReadFileBytes(path);
    EXPECT_TRUE(saved.contains(R"(Function="77")")) << saved.toStdString();
    EXPECT_TRUE(saved.contains(R"(Scale="5")")) << saved.toStdString();
    TQVTemplate read(TemplatePath());
    read.LoadTemplate(path);
    int found = 0;
    for (int i = 0; i < read.Indicators.Count(); ++i) {
        const TQVIndicator& def = read.Indicators.Item(i);
        if (def.Function == kSpreadCode) {
            ++found;
            EXPECT_EQ(def.Small, 5);
        }
    }
    EXPECT_EQ(found, 1);

    while (chart->Model().Boxes().Count() > 0) {
        cmd.cbIndics->setCurrentIndex(chart->Model().Overlays().Count());
        cmd.btnRemoveIndic->trigger();
    }
    ASSERT_EQ(chart->Model().Boxes().Count(), 0);
    QComboBox* templates = tpl.cbTemplates;
    for (const QString& name : {QStringLiteral("QVForex"), QStringLiteral("Spreads")}) {
        const int entry = templates->findText(name);
        ASSERT_GE(entry, 0) << name.toStdString();
        templates->setCurrentIndex(entry);
        emit templates->activated(entry);
    }
    const QStringList drawn = Described(chart);
    EXPECT_EQ(drawn.filter(QStringLiteral("Spread (5)")).size(), 1) << Lines(drawn);
}

}  // namespace
