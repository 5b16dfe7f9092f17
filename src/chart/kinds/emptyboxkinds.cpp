// The kinds that have a name but no function: a definition of one gives an empty box (axes and
// label, no line, no title). "None" is not drawn at all.

#include "chart/indicatorkind.h"

namespace {

class EmptyBoxKind : public TQVIndicatorKind {
  public:
    EmptyBoxKind(std::uint8_t code, const QString& name, bool draws)
        : TQVIndicatorKind(code, name, TQVIndicatorPane::Box), draws_(draws) {}

    bool Draws() const override { return draws_; }
    QString Title(const TQVIndicator& /*settings*/) const override { return {}; }

  private:
    const bool draws_;
};

}  // namespace

std::unique_ptr<TQVIndicatorKind> MakeEmptyBoxKind(std::uint8_t code, const QString& name) {
    return std::make_unique<EmptyBoxKind>(code, name, true);
}

std::unique_ptr<TQVIndicatorKind> MakeNoneKind() {
    return std::make_unique<EmptyBoxKind>(qvitNone, QStringLiteral("None"), false);
}

std::unique_ptr<TQVIndicatorKind> MakeRelativePriceKind() {
    return MakeEmptyBoxKind(qvitRelativePrice, QStringLiteral("Relative Price"));
}

std::unique_ptr<TQVIndicatorKind> MakeOBVKind() {
    return MakeEmptyBoxKind(qvitOBV, QStringLiteral("OBV"));
}

std::unique_ptr<TQVIndicatorKind> MakeOBVOKind() {
    return MakeEmptyBoxKind(qvitOBVO, QStringLiteral("OBVO"));
}

std::unique_ptr<TQVIndicatorKind> MakeVolatilityKind() {
    return MakeEmptyBoxKind(qvitVolatility, QStringLiteral("Volatility"));
}
