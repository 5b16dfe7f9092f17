// The exponential moving average on the price pane.

#include "analysis/indicators/exponentialaverage.h"
#include "chart/indicatorkind.h"
#include "chart/kinds/calculatorbinding.h"

namespace {

// The default line color used by SetDefaults.
constexpr TQVColor kTeal = 0x808000;

class ExpMovingAverageKind : public TQVIndicatorKind {
  public:
    ExpMovingAverageKind()
        : TQVIndicatorKind(qvitExpMovingAverage, QStringLiteral("Exponential Moving Average"),
                           TQVIndicatorPane::Overlay) {}

    // Only the period and the color are set; the other fields keep the values they had.
    void SetDefaults(TQVIndicator& def) const override {
        def.Period = 18;
        def.Color = kTeal;
    }

    std::optional<TQVKindMenuItem> AddItem() const override {
        return TQVKindMenuItem{
            Name(),
            QStringLiteral("Add an Exponential Moving Average Indicator to the Price Chart"), 0};
    }

    bool Bind(TQVFunctionSeries& line, const TQVIndicator& settings) const override {
        // A single-line calculator with no companions, so only this line follows it.
        BindCalculator(line, std::make_unique<qv::ExponentialAverageCalculator>(settings.Period));
        return true;
    }

    // This kind edits its period through the caption it gives here, and it has no editor group of
    // its own.
    QString SharedPeriodCaption() const override { return QStringLiteral("Period:"); }
};

}  // namespace

std::unique_ptr<TQVIndicatorKind> MakeExpMovingAverageKind() {
    return std::make_unique<ExpMovingAverageKind>();
}
