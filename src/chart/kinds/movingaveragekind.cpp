// The moving average on the price pane: simple, weighted or weighted by index.

#include "analysis/indicators/movingaverage.h"
#include "base/xmldocument.h"
#include "chart/indicatorkind.h"
#include "chart/kinds/calculatorbinding.h"
#include "chart/templatefields.h"

namespace {

using TemplateFields::Text;

// Weighted wins over WeightedIndex: both set (say from a template with both at 1) gives Weighted,
// WeightedIndex alone gives WeightedIndex, and neither gives Simple.
qv::AverageKind AverageOf(const TQVIndicator& settings) {
    if (settings.Weighted != 0) {
        return qv::AverageKind::Weighted;
    }
    return settings.WeightedIndex != 0 ? qv::AverageKind::WeightedIndex : qv::AverageKind::Simple;
}

class MovingAverageKind : public TQVIndicatorKind {
  public:
    MovingAverageKind()
        : TQVIndicatorKind(qvitMovingAverage, QStringLiteral("Moving Average"),
                           TQVIndicatorPane::Overlay) {}

    // A new average is Simple over 18 bars, since both flags start cleared.
    void SetDefaults(TQVIndicator& def) const override {
        def.Period = 18;
        def.Color = qvcolor::Fuchsia;
        def.Weighted = 0;
        def.WeightedIndex = 0;
    }

    // Only an Add item is offered; this kind overrides no ChangeItem, unlike the box kinds.
    std::optional<TQVKindMenuItem> AddItem() const override {
        return TQVKindMenuItem{
            Name(), QStringLiteral("Add a Moving Average Indicator to the Price Chart"), 0};
    }

    // The period and the average kind picked by AverageOf build the calculator that BindCalculator
    // attaches to the line; binding always reports success.
    bool Bind(TQVFunctionSeries& line, const TQVIndicator& settings) const override {
        BindCalculator(line, std::make_unique<qv::MovingAverageCalculator>(settings.Period,
                                                                           AverageOf(settings)));
        return true;
    }

    QString EditorGroup() const override { return Name(); }

    // Two editors: a spin box for the period and a three-entry combo for the average kind.
    void BuildEditors(TQVKindEditors& editors) const override {
        editors.Period(
            QStringLiteral("Period:"), QStringLiteral("spinPeriodMA"),
            [](const TQVIndicator& s) { return s.Period; },
            [](TQVIndicator& s, int period) { s.Period = period; });
        editors.Choice(
            QStringLiteral("Average:"), QStringLiteral("cbAvgMA"),
            {QStringLiteral("Normal"), QStringLiteral("Weighted"),
             QStringLiteral("Weighted by Index")},
            [](const TQVIndicator& s) {
                // Entries map 0 Normal, 1 Weighted, 2 Weighted by Index, with the same precedence
                // as AverageOf, so the combo shows the kind that Bind computes.
                return s.Weighted != 0 ? 1 : s.WeightedIndex != 0 ? 2 : 0;
            },
            [](TQVIndicator& s, int entry) {
                // Both flags are written, so at most one is ever set: entry 2 gives Weighted 0 and
                // WeightedIndex 1, and entry 0 clears both.
                s.Weighted = entry == 1 ? 1 : 0;
                s.WeightedIndex = entry == 2 ? 1 : 0;
            });
    }

    // Only the two flags are written here, as integer text, so the locale is not needed.
    void WriteAttributes(XmlElement& element, const TQVIndicator& indicator,
                         const QLocale& /*numbers*/) const override {
        element.SetAttribute(Text("Weighted"), Text(indicator.Weighted));
        element.SetAttribute(Text("WeightedIndex"), Text(indicator.WeightedIndex));
    }

    void ReadAttributes(const TQVTemplateReader& /*reader*/, const XmlElement& element,
                        TQVIndicator& indicator) const override {
        // A missing attribute reads as 0, so a template without either flag gives a Simple
        // average.
        indicator.Weighted = TQVTemplateReader::Byte(element, "Weighted", 0);
        indicator.WeightedIndex = TQVTemplateReader::Byte(element, "WeightedIndex", 0);
    }
};

}  // namespace

std::unique_ptr<TQVIndicatorKind> MakeMovingAverageKind() {
    return std::make_unique<MovingAverageKind>();
}
