// MACD in a box: the MACD line, its signal line and the histogram of their difference.

#include "analysis/indicators/macd.h"
#include "base/xmldocument.h"
#include "chart/indicatorkind.h"
#include "chart/kinds/calculatorbinding.h"
#include "chart/templatefields.h"

namespace {

using TemplateFields::Text;

class MACDKind : public TQVIndicatorKind {
  public:
    MACDKind() : TQVIndicatorKind(qvitMACD, QStringLiteral("MACD"), TQVIndicatorPane::Box) {}

    // Period is the long period, Small the short one and Signal the signal period. SubColor,
    // SubWidth and SubVisible style the signal line, and Exponential is the histogram's visibility
    // switch, so its 1 shows the histogram.
    void SetDefaults(TQVIndicator& def) const override {
        def.Period = 26;
        def.Color = qvcolor::Blue;
        def.Small = 12;
        def.Signal = 9;
        def.SetSubColor(qvcolor::Black);
        def.SetSubWidth(1);
        def.SubVisible = 1;
        def.HistColor = qvcolor::Red;
        def.SetHistWidth(1);
        def.Exponential = 1;
    }

    // The long, short and signal periods.
    QString Title(const TQVIndicator& settings) const override {
        // The defaults give the values 26, 12 and 9.
        return TitleWith({QString::number(settings.Period), QString::number(settings.Small),
                          QString::number(settings.Signal)});
    }

    std::optional<TQVKindMenuItem> AddItem() const override {
        return TQVKindMenuItem{Name(), QStringLiteral("Add a MACD Indicator Box"), 2};
    }
    std::optional<TQVKindMenuItem> ChangeItem() const override {
        return TQVKindMenuItem{Name(),
                               QStringLiteral("Replace this Indicator with a MACD Indicator"), 1};
    }

    // With Signal and Histogram as companions, the calculator's second line goes to the Signal
    // series and its third to the Histogram; any further line is ignored.
    bool Bind(TQVFunctionSeries& line, const TQVIndicator& settings) const override {
        // The calculator's lines in the order of the companions: MACD, signal, histogram.
        BindCalculator(
            line,
            std::make_unique<qv::MacdCalculator>(settings.Period, settings.Small, settings.Signal),
            Companions());
        return true;
    }

    QList<TQVCompanion> Companions() const override {
        return {TQVCompanion::Signal, TQVCompanion::Histogram};
    }
    std::uint8_t* CompanionSwitch(TQVCompanion which, TQVIndicator& settings) const override {
        // The switches are the ones the editors' Hide buttons read and that the template fields
        // store.
        switch (which) {
            case TQVCompanion::Signal:
                return &settings.SubVisible;
            case TQVCompanion::Histogram:
                return &settings.Exponential;
            default:
                return nullptr;
        }
    }
    bool FourDecimalAxis() const override { return true; }

    QString EditorGroup() const override { return Name(); }

    // The histogram's editors are built before the signal line's, so they come first in the bar.
    void BuildEditors(TQVKindEditors& editors) const override {
        editors.Period(
            QStringLiteral("Big Period:"), QStringLiteral("spinBigPeriodMACD"),
            [](const TQVIndicator& s) { return s.Period; },
            [](TQVIndicator& s, int period) { s.Period = period; });
        editors.Period(
            QStringLiteral("Small Period:"), QStringLiteral("spinSmallPeriodMACD"),
            [](const TQVIndicator& s) { return s.Small; },
            [](TQVIndicator& s, int period) { s.Small = period; });
        editors.Period(
            QStringLiteral("Signal Period:"), QStringLiteral("spinSignalPeriodMACD"),
            [](const TQVIndicator& s) { return s.Signal; },
            [](TQVIndicator& s, int period) { s.Signal = period; });
        editors.Companion(QStringLiteral("Histogram:"), TQVCompanion::Histogram,
                          QStringLiteral("the Histogram"),
                          {QStringLiteral("cbColorMACDHisto"), QStringLiteral("spinWidthMACDHisto"),
                           QStringLiteral("btnVisMACDHisto")});
        editors.Companion(QStringLiteral("Exp. Line"), TQVCompanion::Signal,
                          QStringLiteral("the Exponential Line"),
                          {QStringLiteral("cbColorMACDExp"), QStringLiteral("spinWidthMACDExp"),
                           QStringLiteral("btnVisMACDExp")});
    }

    // The signal line is written as the Exponent sub line, and the histogram as a Histogram child
    // element whose visibility is Exponential.
    void WriteAttributes(XmlElement& element, const TQVIndicator& indicator,
                         const QLocale& /*numbers*/) const override {
        element.SetAttribute(Text("Small"), Text(indicator.Small));
        element.SetAttribute(Text("Signal"), Text(indicator.Signal));
        TemplateFields::WriteSubLine(element, "Exponent", indicator);
        TemplateFields::WriteColorWidthVisible(*element.AddChild(Text("Histogram")),
                                               indicator.HistColor, indicator.HistWidth(),
                                               indicator.Exponential);
    }

    void ReadAttributes(const TQVTemplateReader& reader, const XmlElement& element,
                        TQVIndicator& indicator) const override {
        // A template without these attributes gives 0 for each period.
        indicator.Small = TQVTemplateReader::Int(element, "Small", 0);
        indicator.Signal = TQVTemplateReader::Int(element, "Signal", 0);
        // The sub line is read first; the histogram's visibility then goes into Exponential.
        reader.ReadSubLine(element, "Exponent", indicator);
        const XmlElement& histogram = reader.Child(element, "Histogram");
        // A histogram element without a color gets the default color text given here.
        indicator.HistColor = reader.Color(histogram, "Color", "000000");
        indicator.SetHistWidth(reader.Width(histogram, "Width"));
        indicator.Exponential = TQVTemplateReader::Byte(histogram, "Visible", 0);
    }
};

}  // namespace

std::unique_ptr<TQVIndicatorKind> MakeMACDKind() {
    return std::make_unique<MACDKind>();
}
