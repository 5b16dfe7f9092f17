// Trendic: the trend angle in degrees over a number of cycles, in a box.

#include <algorithm>

#include "analysis/qvfunctiontrendic.h"
#include "chart/indicatorkind.h"

namespace {

class TrendicKind : public TQVIndicatorKind {
  public:
    TrendicKind()
        : TQVIndicatorKind(qvitTrendic, QStringLiteral("Trendic"), TQVIndicatorPane::Box) {}

    void SetDefaults(TQVIndicator& def) const override {
        // The period of 36 counts cycles, matching the "Cycles:" caption below.
        def.Period = 36;
        def.Color = qvcolor::Blue;
    }

    std::optional<TQVKindMenuItem> AddItem() const override {
        return TQVKindMenuItem{Name(), QStringLiteral("Add a Trendic Indicator Box"), 1};
    }
    std::optional<TQVKindMenuItem> ChangeItem() const override {
        return TQVKindMenuItem{
            Name(), QStringLiteral("Replace this Indicator with a Trendic Indicator"), 0};
    }

    // The line gets a Trendic analysis and default parameters are switched off before the period
    // is set; binding always reports success.
    bool Bind(TQVFunctionSeries& line, const TQVIndicator& settings) const override {
        auto& trendic = line.SetAnalysis<qv::TQVFunctionTrendic>();
        trendic.SetDefParams(false);
        // A negative period is clamped to 0, so -5 becomes 0.
        trendic.SetPeriod(std::max(settings.Period, 0));
        return true;
    }

    // The box draws no axis grid.
    bool AxisGrid() const override { return false; }
    // The shared period editor is captioned "Cycles:" here, since Period holds the cycle count.
    QString SharedPeriodCaption() const override { return QStringLiteral("Cycles:"); }
};

}  // namespace

std::unique_ptr<TQVIndicatorKind> MakeTrendicKind() {
    return std::make_unique<TrendicKind>();
}
