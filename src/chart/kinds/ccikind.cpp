// The commodity channel index of the bars in a box.

#include "analysis/indicators/cci.h"
#include "base/xmldocument.h"
#include "chart/indicatorkind.h"
#include "chart/kinds/calculatorbinding.h"
#include "chart/templatefields.h"

namespace {

using TemplateFields::Text;

// Three decimals keep every digit of the default constant when it is written to a template.
constexpr int kConstantDecimals = 3;
// Used by SetDefaults, and when a template has no Constant attribute.
constexpr double kDefaultConstant = 0.015;

class CCIKind : public TQVIndicatorKind {
  public:
    CCIKind() : TQVIndicatorKind(qvitCCI, QStringLiteral("CCI"), TQVIndicatorPane::Box) {}

    // The constant is kept in the storage of SubColor and SubWidth.
    void SetDefaults(TQVIndicator& def) const override {
        def.Period = 20;
        def.SetConstant(kDefaultConstant);
        def.Color = qvcolor::Red;
    }

    std::optional<TQVKindMenuItem> AddItem() const override {
        return TQVKindMenuItem{Name(), QStringLiteral("Add a CCI Indicator Box"), 2};
    }
    std::optional<TQVKindMenuItem> ChangeItem() const override {
        return TQVKindMenuItem{Name(),
                               QStringLiteral("Replace this Indicator with a CCI Indicator"), 1};
    }

    // No companions are passed, so only the calculator's first line is drawn, into this line.
    bool Bind(TQVFunctionSeries& line, const TQVIndicator& settings) const override {
        BindCalculator(line,
                       std::make_unique<qv::CciCalculator>(settings.Period, settings.Constant()));
        return true;
    }

    QString SharedPeriodCaption() const override { return QStringLiteral("Period:"); }

    void WriteAttributes(XmlElement& element, const TQVIndicator& indicator,
                         const QLocale& numbers) const override {
        // Only the constant is written here, with three decimals.
        element.SetAttribute(
            Text("Constant"),
            TemplateFields::DecimalText(numbers, indicator.Constant(), kConstantDecimals));
    }

    void ReadAttributes(const TQVTemplateReader& reader, const XmlElement& element,
                        TQVIndicator& indicator) const override {
        // A template without the attribute gives back the default constant.
        indicator.SetConstant(reader.Decimal(element, "Constant", kDefaultConstant));
    }
};

}  // namespace

std::unique_ptr<TQVIndicatorKind> MakeCCIKind() {
    return std::make_unique<CCIKind>();
}
