/*
 * Writes the synthetic market's instruments as an XML symbol index. The folder is made first. A
 * SymbolIndex root with one Securities element then gets a Security child per instrument, holding
 * its market as Folder, its symbol and its name. The document is saved under the index file name
 * that the data interface reads.
 */
#include "dataapp/simindex.h"

#include <QDir>

#include "base/xmldocument.h"
#include "data/esignal/interfaceesignal.h"
#include "marketmodel.h"

bool WriteSimESignalIndex(const QString& folder, QString* error) {
    // mkpath also succeeds when the folder already exists, so this fails only when it cannot be
    // made.
    if (!QDir().mkpath(folder)) {
        if (error) {
            *error = QStringLiteral("Cannot make the folder %1").arg(folder);
        }
        return false;
    }
    XmlDocument document;
    XmlElement* securities =
        document.SetRoot(QStringLiteral("SymbolIndex"))->AddChild(QStringLiteral("Securities"));
    // The instrument list is the same for every seed.
    const market::MarketModel model;
    for (const market::Instrument& instrument : model.Instruments()) {
        XmlElement* entry = securities->AddChild(QStringLiteral("Security"));
        entry->SetAttribute(QStringLiteral("Folder"), QString::fromStdString(instrument.market));
        entry->SetAttribute(QStringLiteral("Symbol"), QString::fromStdString(instrument.symbol));
        entry->SetAttribute(QStringLiteral("Name"), QString::fromStdString(instrument.name));
    }
    return document.SaveFile(
        folder + QLatin1Char('/') + QLatin1String(TQVInterfaceESignal::kIndexFileName), true,
        error);
}
