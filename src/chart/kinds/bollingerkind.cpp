// Bollinger bands on the price pane: the upper band as the line, the lower band beside it.

#include <QLocale>

#include "analysis/indicators/bollinger.h"
#include "base/xmldocument.h"
#include "chart/indicatorkind.h"
#include "chart/kinds/calculatorbinding.h"
#include "chart/templatefields.h"

namespace {

using TemplateFields::Text;

// The deviation is written to templates with one decimal, the same precision the deviation editor
// shows.
constexpr int kDeviationDecimals = 1;
// Used by SetDefaults, and when a template has no Deviation attribute.
constexpr double kDefaultDeviation = 2.0;

class BollingerKind : public TQVIndicatorKind {
  public:
    BollingerKind()
        : TQVIndicatorKind(qvitBollinger, QStringLiteral("Bollinger Bands"),
                           TQVIndicatorPane::Overlay) {}

    // SubColor, SubWidth and SubVisible style the lower band; Exponential 0 selects the normal
    // average.
    void SetDefaults(TQVIndicator& def) const override {
        def.Period = 20;
        def.Color = qvcolor::Blue;
        def.Exponential = 0;
        def.SetDeviation(kDefaultDeviation);
        def.SetSubColor(qvcolor::Green);
        def.SetSubWidth(1);
        def.SubVisible = 1;
    }

    // The deviation as the shortest text of its value: 2 is "2", 2.5 is "2.5".
    QString Title(const TQVIndicator& settings) const override {
        return TitleWith(
            {QString::number(settings.Period),
             QString::number(settings.Deviation(), 'g', QLocale::FloatingPointShortest)});
    }

    std::optional<TQVKindMenuItem> AddItem() const override {
        return TQVKindMenuItem{Name(), QStringLiteral("Add Bollinger Bands to the Price Chart"), 0};
    }

    // The companion list sends the calculator's second line to the LowerBand series; the first
    // line is the upper band drawn by this line.
    bool Bind(TQVFunctionSeries& line, const TQVIndicator& settings) const override {
        BindCalculator(line,
                       std::make_unique<qv::BollingerCalculator>(
                           settings.Period, settings.Exponential != 0, settings.Deviation()),
                       Companions());
        return true;
    }

    QList<TQVCompanion> Companions() const override { return {TQVCompanion::LowerBand}; }
    // True only for the lower band.
    bool FollowsMainLine(TQVCompanion which) const override {
        return which == TQVCompanion::LowerBand;
    }

    // A non-empty group makes TQVKindEditorBars build a command bar for this kind.
    QString EditorGroup() const override { return Name(); }

    void BuildEditors(TQVKindEditors& editors) const override {
        editors.Period(
            QStringLiteral("Period:"), QStringLiteral("spinPeriodBB"),
            [](const TQVIndicator& s) { return s.Period; },
            [](TQVIndicator& s, int period) { s.Period = period; });
        // The deviation can be set from 0.5 to 5 in steps of 0.1.
        editors.Decimal(
            QStringLiteral("Deviation:"), QStringLiteral("spinDeviationBB"), 0.5, 5, 0.1,
            [](const TQVIndicator& s) { return s.Deviation(); },
            [](TQVIndicator& s, double deviation) { s.SetDeviation(deviation); });
        editors.Choice(
            QStringLiteral("Average:"), QStringLiteral("cbAvgBB"),
            {QStringLiteral("Normal"), QStringLiteral("Exponential")},
            [](const TQVIndicator& s) { return s.Exponential != 0 ? 1 : 0; },
            [](TQVIndicator& s, int entry) { s.Exponential = entry == 1 ? 1 : 0; });
    }

    void WriteAttributes(XmlElement& element, const TQVIndicator& indicator,
                         const QLocale& numbers) const override {
        element.SetAttribute(Text("Exponential"), Text(indicator.Exponential));
        element.SetAttribute(
            Text("Deviation"),
            TemplateFields::DecimalText(numbers, indicator.Deviation(), kDeviationDecimals));
        // The lower band's pen and visibility are written as the LowBand sub line.
        TemplateFields::WriteSubLine(element, "LowBand", indicator);
    }

    void ReadAttributes(const TQVTemplateReader& reader, const XmlElement& element,
                        TQVIndicator& indicator) const override {
        // A template without the attribute gives 0, the normal average.
        indicator.Exponential = TQVTemplateReader::Byte(element, "Exponential", 0);
        indicator.SetDeviation(reader.Decimal(element, "Deviation", kDefaultDeviation));
        reader.ReadSubLine(element, "LowBand", indicator);
    }
};

}  // namespace

std::unique_ptr<TQVIndicatorKind> MakeBollingerKind() {
    return std::make_unique<BollingerKind>();
}
