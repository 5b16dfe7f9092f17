// The relative strength index in a box, of the closes or of the bars' open-close moves.

#include "analysis/indicators/rsi.h"
#include "base/xmldocument.h"
#include "chart/indicatorkind.h"
#include "chart/kinds/calculatorbinding.h"
#include "chart/templatefields.h"

namespace {

using TemplateFields::Text;

// One caption serves the Add and Replace items, so their texts stay alike.
const QString kMenuCaption = QStringLiteral("Relative Strength Index (RSI)");

class RSIKind : public TQVIndicatorKind {
  public:
    RSIKind() : TQVIndicatorKind(qvitRSI, QStringLiteral("RSI"), TQVIndicatorPane::Box) {}

    // The style is kept in Weighted: 0 the open-close moves, 1 the closes.
    void SetDefaults(TQVIndicator& def) const override {
        // The default of 0 in Weighted selects the open-close style.
        def.Period = 22;
        def.Weighted = 0;
        def.Color = qvcolor::Blue;
    }

    // The Add text reads "Add a Relative Strength Index (RSI) Indicator Box".
    std::optional<TQVKindMenuItem> AddItem() const override {
        return TQVKindMenuItem{
            kMenuCaption,
            QStringLiteral("Add a ") + kMenuCaption + QStringLiteral(" Indicator Box"), 2};
    }
    std::optional<TQVKindMenuItem> ChangeItem() const override {
        return TQVKindMenuItem{kMenuCaption,
                               QStringLiteral("Replace this Indicator with a ") + kMenuCaption +
                                   QStringLiteral(" Indicator"),
                               1};
    }

    bool Bind(TQVFunctionSeries& line, const TQVIndicator& settings) const override {
        // Only a value of exactly 1 selects closes; 0, 2 or any other value selects the open-close
        // moves.
        const qv::RsiStyle style =
            settings.Weighted == 1 ? qv::RsiStyle::Close : qv::RsiStyle::OpenClose;
        BindCalculator(line, std::make_unique<qv::RsiCalculator>(settings.Period, style));
        return true;
    }

    // Editors shared by the box kinds label the period "Period:" for this kind.
    QString SharedPeriodCaption() const override { return QStringLiteral("Period:"); }

    void WriteAttributes(XmlElement& element, const TQVIndicator& indicator,
                         const QLocale& /*numbers*/) const override {
        // The style lives in Weighted but is stored under the attribute name "Style".
        element.SetAttribute(Text("Style"), Text(indicator.Weighted));
    }

    void ReadAttributes(const TQVTemplateReader& /*reader*/, const XmlElement& element,
                        TQVIndicator& indicator) const override {
        // A missing Style reads as 0, the open-close moves.
        indicator.Weighted = TQVTemplateReader::Byte(element, "Style", 0);
    }
};

}  // namespace

std::unique_ptr<TQVIndicatorKind> MakeRSIKind() {
    return std::make_unique<RSIKind>();
}
