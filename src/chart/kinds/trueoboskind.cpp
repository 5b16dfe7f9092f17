// TrueOBOS: the overbought/oversold oscillator against the smoothing line, in a box.

#include "analysis/qvfunctiontobos.h"
#include "chart/indicatorkind.h"

namespace {

class TrueOBOSKind : public TQVIndicatorKind {
  public:
    TrueOBOSKind()
        : TQVIndicatorKind(qvitTrueOBOS, QStringLiteral("TrueOBOS"), TQVIndicatorPane::Box) {}

    // Only the colour is set: the oscillator takes no period.
    void SetDefaults(TQVIndicator& def) const override { def.Color = qvcolor::Blue; }

    // It has no parameter to show.
    QString Title(const TQVIndicator& /*settings*/) const override { return Name(); }

    std::optional<TQVKindMenuItem> AddItem() const override {
        return TQVKindMenuItem{Name(), QStringLiteral("Add a TrueOBOS Indicator Box"), 1};
    }
    std::optional<TQVKindMenuItem> ChangeItem() const override {
        return TQVKindMenuItem{
            Name(), QStringLiteral("Replace this Indicator with a TrueOBOS Indicator"), 0};
    }

    // The settings are ignored: the line gets a TOBOS analysis with default parameters switched
    // off, and binding always reports success.
    bool Bind(TQVFunctionSeries& line, const TQVIndicator& /*settings*/) const override {
        line.SetAnalysis<qv::TQVFunctionTOBOS>().SetDefParams(false);
        return true;
    }

    // The box draws no axis grid.
    bool AxisGrid() const override { return false; }
};

}  // namespace

std::unique_ptr<TQVIndicatorKind> MakeTrueOBOSKind() {
    return std::make_unique<TrueOBOSKind>();
}
