/*
 * Supplies the defaults every indicator kind starts from, which a kind keeps unless it overrides
 * them. A kind draws, offers no add or change menu item, binds no line and has no companions. It
 * has no cycles, no editor group and no shared period editor, so the editors and menus in the
 * other files leave its parts out. Titles are built from the name and a parameter list. Companion
 * pens map to the histogram fields or the sub-line fields of the settings.
 */
#include "chart/indicatorkind.h"

#include <utility>

#include "chart/qvcolor.h"

TQVIndicatorKind::TQVIndicatorKind(std::uint8_t code, QString name, TQVIndicatorPane pane)
    : code_(code), name_(std::move(name)), pane_(pane) {}

bool TQVIndicatorKind::Draws() const {
    return true;
}

void TQVIndicatorKind::SetDefaults(TQVIndicator& /*def*/) const {}

QString TQVIndicatorKind::Title(const TQVIndicator& settings) const {
    // With name "MA" and Period 18, this gives "MA (18)".
    return TitleWith({QString::number(settings.Period)});
}

QString TQVIndicatorKind::TitleWith(const QStringList& parameters) const {
    // Parameters are joined with ':', so {"26","12","9"} gives "name (26:12:9)". An empty list
    // gives "name ()".
    return name_ + QStringLiteral(" (") + parameters.join(QLatin1Char(':')) + QLatin1Char(')');
}

// nullopt means KindItems leaves the kind out of the "Indicators" menu.
std::optional<TQVKindMenuItem> TQVIndicatorKind::AddItem() const {
    return std::nullopt;
}

std::optional<TQVKindMenuItem> TQVIndicatorKind::ChangeItem() const {
    return std::nullopt;
}

bool TQVIndicatorKind::Bind(TQVFunctionSeries& /*line*/, const TQVIndicator& /*settings*/) const {
    // false means no line is bound for this kind.
    return false;
}

QList<TQVCompanion> TQVIndicatorKind::Companions() const {
    return {};
}

TQVPen TQVIndicatorKind::CompanionPen(TQVCompanion which, const TQVIndicator& settings) const {
    // Only Histogram reads HistColor and HistWidth. Every other companion reads the sub colour and
    // width.
    if (which == TQVCompanion::Histogram) {
        return {ToQColor(settings.HistColor), settings.HistWidth(), Qt::SolidLine};
    }
    return {ToQColor(settings.SubColor()), settings.SubWidth(), Qt::SolidLine};
}

// Mirrors CompanionPen, so a pen read and written back unchanged leaves the settings as they were.
void TQVIndicatorKind::SetCompanionPen(TQVCompanion which, TQVIndicator& settings,
                                       const TQVPen& pen) const {
    if (which == TQVCompanion::Histogram) {
        settings.HistColor = FromQColor(pen.Color);
        settings.SetHistWidth(pen.Width);
    } else {
        settings.SetSubColor(FromQColor(pen.Color));
        settings.SetSubWidth(pen.Width);
    }
}

std::uint8_t* TQVIndicatorKind::CompanionSwitch(TQVCompanion /*which*/,
                                                TQVIndicator& /*settings*/) const {
    return nullptr;
}

bool TQVIndicatorKind::FollowsMainLine(TQVCompanion /*which*/) const {
    // false means EditMainPen leaves every companion's pen alone.
    return false;
}

bool TQVIndicatorKind::AxisGrid() const {
    return true;
}

bool TQVIndicatorKind::FourDecimalAxis() const {
    return false;
}

std::optional<std::uint8_t> TQVIndicatorKind::Cycles(const TQVIndicator& /*settings*/) const {
    return std::nullopt;
}

void TQVIndicatorKind::SetCycles(TQVIndicator& /*settings*/, std::uint8_t /*mode*/) const {}

bool TQVIndicatorKind::ShowsScans() const {
    return false;
}

QString TQVIndicatorKind::CyclesEditor() const {
    return {};
}

QString TQVIndicatorKind::EditorGroup() const {
    return {};
}

void TQVIndicatorKind::BuildEditors(TQVKindEditors& /*editors*/) const {}

bool TQVIndicatorKind::EditorsFollowVisibility() const {
    // true, but with the default empty EditorGroup, UpdateIndicatorEditors never acts on it.
    return true;
}

QString TQVIndicatorKind::SharedPeriodCaption() const {
    // An empty caption hides the shared period editor, and SetPeriodIndic then ignores its values.
    return {};
}

void TQVIndicatorKind::WriteAttributes(XmlElement& /*element*/, const TQVIndicator& /*indicator*/,
                                       const QLocale& /*numbers*/) const {}

void TQVIndicatorKind::ReadAttributes(const TQVTemplateReader& /*reader*/,
                                      const XmlElement& /*element*/,
                                      TQVIndicator& /*indicator*/) const {}
