/*
 * Keeps one process-wide table of indicator kinds, built on first use from the factory list in
 * menu order and changed at run time by Register and Unregister. Of, Find, All and ScanKind each
 * walk that same table in order, so they see the current registrations. For a code with no entry,
 * Of returns one shared empty-box kind made with code 0 and an empty name. The free helpers at the
 * end answer code-based questions through Of, so an unknown code behaves as that empty box.
 */
#include "chart/indicatorkinds.h"

#include <algorithm>
#include <vector>

// The built-in kinds, in the order the menus offer them: one line each, naming the factory
// Make<Name>Kind that the kind's own file (kinds/) defines.
#define QV_BUILT_IN_KINDS(KIND) \
    KIND(MovingAverage)         \
    KIND(ExpMovingAverage)      \
    KIND(Bollinger)             \
    KIND(CyclesTrig)            \
    KIND(CyclesArray)           \
    KIND(Trendic)               \
    KIND(TrueOBOS)              \
    KIND(MACD)                  \
    KIND(RSI)                   \
    KIND(Stochastic)            \
    KIND(CCI)                   \
    KIND(None)                  \
    KIND(RelativePrice)         \
    KIND(OBV)                   \
    KIND(OBVO)                  \
    KIND(Volatility)

// Each line of the list expands here to one factory declaration; the definitions live with each
// kind.
#define QV_DECLARE_KIND(name) std::unique_ptr<TQVIndicatorKind> Make##name##Kind();
QV_BUILT_IN_KINDS(QV_DECLARE_KIND)
#undef QV_DECLARE_KIND
std::unique_ptr<TQVIndicatorKind> MakeEmptyBoxKind(std::uint8_t code, const QString& name);

namespace {

// A function-local static, so the factories run on the first call rather than during static
// initialization, and later calls share the one vector that Register and Unregister change.
std::vector<std::unique_ptr<TQVIndicatorKind>>& Table() {
    static std::vector<std::unique_ptr<TQVIndicatorKind>> kinds = [] {
        std::vector<std::unique_ptr<TQVIndicatorKind>> built;
#define QV_MAKE_KIND(name) built.push_back(Make##name##Kind());
        QV_BUILT_IN_KINDS(QV_MAKE_KIND)
#undef QV_MAKE_KIND
        return built;
    }();
    return kinds;
}

}  // namespace

const TQVIndicatorKind& TQVIndicatorKinds::Of(std::uint8_t code) {
    // The fallback's Code() is 0 and its Name() is empty whatever code was asked for, so
    // IndicatorTypeName gives an empty string for an unknown code.
    static const std::unique_ptr<TQVIndicatorKind> unknown = MakeEmptyBoxKind(0, QString());
    const TQVIndicatorKind* kind = Find(code);
    return kind != nullptr ? *kind : *unknown;
}

// Takes an int and compares it with the 8-bit codes, so a value outside 0 to 255 never matches and
// gives nullptr.
const TQVIndicatorKind* TQVIndicatorKinds::Find(int code) {
    for (const auto& kind : Table()) {
        if (kind->Code() == code) {
            return kind.get();
        }
    }
    return nullptr;
}

QList<const TQVIndicatorKind*> TQVIndicatorKinds::All() {
    QList<const TQVIndicatorKind*> kinds;
    for (const auto& kind : Table()) {
        kinds.append(kind.get());
    }
    return kinds;
}

// Table order decides: built-in kinds come before registered ones, so a built-in that shows scans
// wins over a later one.
const TQVIndicatorKind* TQVIndicatorKinds::ScanKind() {
    for (const auto& kind : Table()) {
        if (kind->ShowsScans()) {
            return kind.get();
        }
    }
    return nullptr;
}

// A null kind or a code already present is rejected before anything is added; accepted kinds go
// last, after every built-in.
bool TQVIndicatorKinds::Register(std::unique_ptr<TQVIndicatorKind> kind) {
    if (!kind || Find(kind->Code()) != nullptr) {
        return false;
    }
    Table().push_back(std::move(kind));
    return true;
}

// The table owns the kinds, so a reference from Of or a pointer from Find or All to an erased kind
// is no longer valid.
void TQVIndicatorKinds::Unregister(std::uint8_t code) {
    std::erase_if(Table(), [code](const auto& kind) { return kind->Code() == code; });
}

QString IndicatorTypeName(std::uint8_t code) {
    return TQVIndicatorKinds::Of(code).Name();
}

bool IsOverlayType(std::uint8_t code) {
    return TQVIndicatorKinds::Of(code).Pane() == TQVIndicatorPane::Overlay;
}

// Function, Width and Visible are set before the kind's SetDefaults runs, and the kind is looked
// up from the stored 8-bit Function, not from the int argument.
void SetKindDefaults(TQVIndicator& def, int code) {
    def.Function = static_cast<std::uint8_t>(code);
    def.Width = 1;
    def.Visible = true;
    TQVIndicatorKinds::Of(def.Function).SetDefaults(def);
}
