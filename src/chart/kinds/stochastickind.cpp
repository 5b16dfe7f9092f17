// The stochastic oscillator of the bars in a box.

#include "analysis/indicators/stochastic.h"
#include "chart/indicatorkind.h"
#include "chart/kinds/calculatorbinding.h"

namespace {

class StochasticKind : public TQVIndicatorKind {
  public:
    StochasticKind()
        : TQVIndicatorKind(qvitStochastic, QStringLiteral("Stochastic"), TQVIndicatorPane::Box) {}

    // Only the period (11) and the colour are set; the weighting fields are left untouched.
    void SetDefaults(TQVIndicator& def) const override {
        def.Period = 11;
        def.Color = qvcolor::Red;
    }

    std::optional<TQVKindMenuItem> AddItem() const override {
        return TQVKindMenuItem{Name(), QStringLiteral("Add a Stochastic Indicator Box"), 2};
    }
    std::optional<TQVKindMenuItem> ChangeItem() const override {
        return TQVKindMenuItem{
            Name(), QStringLiteral("Replace this Indicator with a Stochastic Indicator"), 1};
    }

    // Only the period reaches the calculator; binding always reports success.
    bool Bind(TQVFunctionSeries& line, const TQVIndicator& settings) const override {
        BindCalculator(line, std::make_unique<qv::StochasticCalculator>(settings.Period));
        return true;
    }

    // The shared period editor is captioned "Period:" for this kind.
    QString SharedPeriodCaption() const override { return QStringLiteral("Period:"); }
};

}  // namespace

std::unique_ptr<TQVIndicatorKind> MakeStochasticKind() {
    return std::make_unique<StochasticKind>();
}
