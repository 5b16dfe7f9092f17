// Cycles-Array: the dominant price cycles as an array with its projection and the Fourier
// smoothing line beside it, in a box.

#include "analysis/qvfunctioncyclesarray.h"
#include "base/xmldocument.h"
#include "chart/indicatorkind.h"
#include "chart/kinds/cyclemodes.h"
#include "chart/templatefields.h"

namespace {

using TemplateFields::Text;

// One name serves both as the combo box's object name and as the answer of CyclesEditor, so a
// lookup by this name finds the combo box.
const QString kCyclesEditor = QStringLiteral("cbCyclesArray");

class CyclesArrayKind : public TQVIndicatorKind {
  public:
    CyclesArrayKind()
        : TQVIndicatorKind(qvitCyclesArray, QStringLiteral("Cycles-Array"), TQVIndicatorPane::Box) {
    }

    // This kind keeps its cycle mode in Exponential, through SetCycles; SubColor, SubWidth and
    // SubVisible style the Fourier smoothing line.
    void SetDefaults(TQVIndicator& def) const override {
        SetCycles(def, qv::qvcAll);
        def.Color = qvcolor::Red;
        def.SetSubColor(qvcolor::Blue);
        def.SetSubWidth(1);
        def.SubVisible = 1;
    }

    QString Title(const TQVIndicator& settings) const override {
        // The mode byte is named through CycleModes, so a byte beyond the table shows the All
        // Cycles name.
        return TitleWith({CycleModes::Name(settings.Exponential)});
    }

    std::optional<TQVKindMenuItem> AddItem() const override {
        return TQVKindMenuItem{Name(), QStringLiteral("Add a Cycles-Array Indicator Box"), 1};
    }
    std::optional<TQVKindMenuItem> ChangeItem() const override {
        return TQVKindMenuItem{
            Name(), QStringLiteral("Replace this Indicator with a Cycles-Array Indicator"), 0};
    }

    // The function draws its smoothing line through the Smooth companion.
    bool Bind(TQVFunctionSeries& line, const TQVIndicator& settings) const override {
        line.SetAnalysis<qv::TQVFunctionCyclesArray>().SetCycles(
            CycleModes::Of(settings.Exponential));
        return true;
    }

    QList<TQVCompanion> Companions() const override { return {TQVCompanion::Smooth}; }
    std::uint8_t* CompanionSwitch(TQVCompanion which, TQVIndicator& settings) const override {
        // The Smooth line's visibility is kept in SubVisible; any other companion has no switch.
        return which == TQVCompanion::Smooth ? &settings.SubVisible : nullptr;
    }
    bool AxisGrid() const override { return false; }

    std::optional<std::uint8_t> Cycles(const TQVIndicator& settings) const override {
        // Gives the raw byte, without the qvcAll fallback that Of applies.
        return settings.Exponential;
    }
    void SetCycles(TQVIndicator& settings, std::uint8_t mode) const override {
        settings.Exponential = mode;
    }
    QString CyclesEditor() const override { return kCyclesEditor; }

    QString EditorGroup() const override { return Name(); }

    void BuildEditors(TQVKindEditors& editors) const override {
        // The list's index is stored as the mode, and the custom mode reads back as -1, so the
        // list then shows no entry.
        editors.Choice(
            QStringLiteral("Cycles:"), kCyclesEditor, CycleModes::Entries(),
            [](const TQVIndicator& s) { return CycleModes::Entry(s.Exponential); },
            [](TQVIndicator& s, int entry) { s.Exponential = static_cast<std::uint8_t>(entry); },
            TQVEditScope::DefinitionAndView);
        // The smoothing line's color, width and visibility editors are placed in this kind's bar.
        editors.Companion(
            QStringLiteral("Fourier Smooth:"), TQVCompanion::Smooth,
            QStringLiteral("the Fourier Smooth Line"),
            {QStringLiteral("cbColorArrayFourier"), QStringLiteral("spinWidthArrayFourier"),
             QStringLiteral("btnVisArrayFourier")});
    }

    void WriteAttributes(XmlElement& element, const TQVIndicator& indicator,
                         const QLocale& /*numbers*/) const override {
        // The mode is written as the Cycles attribute, and the smoothing line is written as the
        // Smooth sub line.
        element.SetAttribute(Text("Cycles"), Text(indicator.Exponential));
        TemplateFields::WriteSubLine(element, "Smooth", indicator);
    }

    void ReadAttributes(const TQVTemplateReader& reader, const XmlElement& element,
                        TQVIndicator& indicator) const override {
        // A template without the attribute gives mode 0.
        indicator.Exponential = TQVTemplateReader::Byte(element, "Cycles", 0);
        reader.ReadSubLine(element, "Smooth", indicator);
    }
};

}  // namespace

std::unique_ptr<TQVIndicatorKind> MakeCyclesArrayKind() {
    return std::make_unique<CyclesArrayKind>();
}
