// Cycles-Trig: the sum of the dominant price cycles and its projection, in a box.

#include "analysis/qvfunctioncyclestrig.h"
#include "base/xmldocument.h"
#include "chart/indicatorkind.h"
#include "chart/kinds/cyclemodes.h"
#include "chart/templatefields.h"

namespace {

using TemplateFields::Text;

// Used both as the combo box's object name and by CyclesEditor, so a lookup by name finds the
// list.
const QString kCyclesEditor = QStringLiteral("cbCyclesTrig");

class CyclesTrigKind : public TQVIndicatorKind {
  public:
    CyclesTrigKind()
        : TQVIndicatorKind(qvitCyclesTrig, QStringLiteral("Cycles-Trig"), TQVIndicatorPane::Box) {}

    void SetDefaults(TQVIndicator& def) const override {
        // Unlike Cycles-Array, this kind keeps its cycle mode in SubVisible, so code that needs
        // the mode should go through Cycles and SetCycles rather than a field.
        SetCycles(def, qv::qvcAll);
        def.Color = qvcolor::Red;
    }

    QString Title(const TQVIndicator& settings) const override {
        // A mode beyond the table is titled as All Cycles.
        return TitleWith({CycleModes::Name(settings.SubVisible)});
    }

    std::optional<TQVKindMenuItem> AddItem() const override {
        return TQVKindMenuItem{Name(), QStringLiteral("Add a Cycles-Trig Indicator Box"), 1};
    }
    std::optional<TQVKindMenuItem> ChangeItem() const override {
        return TQVKindMenuItem{
            Name(), QStringLiteral("Replace this Indicator with a Cycles-Trig Indicator"), 0};
    }

    bool Bind(TQVFunctionSeries& line, const TQVIndicator& settings) const override {
        // The function's cycles come from the same byte, with an out-of-range value taken as All
        // Cycles.
        line.SetAnalysis<qv::TQVFunctionCyclesTrig>().SetCycles(
            CycleModes::Of(settings.SubVisible));
        return true;
    }

    bool AxisGrid() const override { return false; }
    bool FourDecimalAxis() const override { return true; }

    std::optional<std::uint8_t> Cycles(const TQVIndicator& settings) const override {
        // Gives the raw byte, without the fallback that Of applies.
        return settings.SubVisible;
    }
    void SetCycles(TQVIndicator& settings, std::uint8_t mode) const override {
        settings.SubVisible = mode;
    }
    // A chart opened from the Cycle Scanner shows the scan's cycles in a Cycles-Trig box.
    bool ShowsScans() const override { return true; }
    QString CyclesEditor() const override { return kCyclesEditor; }

    // A non-empty group gives this kind its own command bar.
    QString EditorGroup() const override { return Name(); }
    // The group stays while the box is hidden.
    bool EditorsFollowVisibility() const override { return false; }

    void BuildEditors(TQVKindEditors& editors) const override {
        // The list's index is stored as the mode, and the custom mode reads back as -1, which
        // leaves no entry selected.
        editors.Choice(
            QStringLiteral("Cycles:"), kCyclesEditor, CycleModes::Entries(),
            [](const TQVIndicator& s) { return CycleModes::Entry(s.SubVisible); },
            [](TQVIndicator& s, int entry) { s.SubVisible = static_cast<std::uint8_t>(entry); },
            TQVEditScope::DefinitionAndView);
    }

    void WriteAttributes(XmlElement& element, const TQVIndicator& indicator,
                         const QLocale& /*numbers*/) const override {
        // The mode is the only attribute this kind writes.
        element.SetAttribute(Text("Cycles"), Text(indicator.SubVisible));
    }

    void ReadAttributes(const TQVTemplateReader& /*reader*/, const XmlElement& element,
                        TQVIndicator& indicator) const override {
        // A template without the attribute gives mode 0.
        indicator.SubVisible = TQVTemplateReader::Byte(element, "Cycles", 0);
    }
};

}  // namespace

std::unique_ptr<TQVIndicatorKind> MakeCyclesTrigKind() {
    return std::make_unique<CyclesTrigKind>();
}
