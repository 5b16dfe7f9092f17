/*
 * Holds the fixed list of synthetic securities and their base prices. FindSimSecurity looks a
 * symbol up in that list, and WriteSimESignalIndex writes it out as the XML symbol index, under
 * the file name that the interface's LoadIndex reads. The index holds the folder, symbol and name
 * of each security; the base prices are not written.
 */
#include "data/esignal/simsecurities.h"

#include <algorithm>

#include "app/xmldocument.h"
#include "data/esignal/interfaceesignal.h"

// Built on the first call and kept for the rest of the program, so pointers into it stay valid.
// Its order is the order of the written index.
const std::vector<TQVSimSecurity>& SimSecurities() {
    static const std::vector<TQVSimSecurity> securities = {
        {QStringLiteral("Commodities"), QStringLiteral("GOLD"), QStringLiteral("Gold Spot"), 1950},
        {QStringLiteral("Commodities"), QStringLiteral("SILVER"), QStringLiteral("Silver Spot"),
         24.5},
        {QStringLiteral("Commodities"), QStringLiteral("CRUDE"), QStringLiteral("Crude Oil"), 78},
        {QStringLiteral("Currencies"), QStringLiteral("EURUSD"), QStringLiteral("Euro / US Dollar"),
         1.09},
        {QStringLiteral("Currencies"), QStringLiteral("GBPUSD"),
         QStringLiteral("British Pound / US Dollar"), 1.27},
        {QStringLiteral("Currencies"), QStringLiteral("USDJPY"),
         QStringLiteral("US Dollar / Japanese Yen"), 148},
        {QStringLiteral("Currencies"), QStringLiteral("USDZAR"),
         QStringLiteral("US Dollar / South African Rand"), 18.6},
        {QStringLiteral("Indices"), QStringLiteral("QVX100"),
         QStringLiteral("Quovale Composite 100 Index"), 4700},
        {QStringLiteral("Indices"), QStringLiteral("QVXTEC"),
         QStringLiteral("Quovale Technology Index"), 15800},
        {QStringLiteral("Shares"), QStringLiteral("ALNV"), QStringLiteral("Alnavi Holdings"), 42.3},
        {QStringLiteral("Shares"), QStringLiteral("BRTX"), QStringLiteral("Bartex Industries"),
         118.6},
        {QStringLiteral("Shares"), QStringLiteral("CYML"), QStringLiteral("Cymal Mining"), 7.85},
        {QStringLiteral("Shares"), QStringLiteral("DUNE"), QStringLiteral("Dunemark Energy"), 63.2},
        {QStringLiteral("Shares"), QStringLiteral("ORVA"), QStringLiteral("Orvada Retail"), 24.1},
    };
    return securities;
}

// Linear, exact, case-sensitive match on Symbol.
const TQVSimSecurity* FindSimSecurity(const QString& symbol) {
    const auto& securities = SimSecurities();
    const auto found = std::find_if(
        securities.begin(), securities.end(),
        [&symbol](const TQVSimSecurity& security) { return security.Symbol == symbol; });
    return found == securities.end() ? nullptr : &*found;
}

// The XML has the shape SymbolIndex / Securities / Security, one Security element for each listed
// security in list order. The result of SaveFile is returned unchanged.
bool WriteSimESignalIndex(const QString& folder, QString* error) {
    XmlDocument document;
    XmlElement* securities =
        document.SetRoot(QStringLiteral("SymbolIndex"))->AddChild(QStringLiteral("Securities"));
    for (const TQVSimSecurity& security : SimSecurities()) {
        XmlElement* entry = securities->AddChild(QStringLiteral("Security"));
        entry->SetAttribute(QStringLiteral("Folder"), security.Folder);
        entry->SetAttribute(QStringLiteral("Symbol"), security.Symbol);
        entry->SetAttribute(QStringLiteral("Name"), security.Name);
    }
    return document.SaveFile(
        folder + QLatin1Char('/') + QLatin1String(TQVInterfaceESignal::kIndexFileName), true,
        error);
}
