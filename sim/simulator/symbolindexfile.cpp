/*
 * Writes the model's instruments as SNIndex.xml into a data folder, creating the folder when
 * needed. The XML goes through a QSaveFile, so the old file is replaced only when commit succeeds,
 * and a failed write leaves it as it was.
 */
#include "symbolindexfile.h"

#include <QDir>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace qvsim {

bool WriteSymbolIndex(const market::MarketModel& model, const QString& folder, QString& error) {
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("cannot create folder %1").arg(folder);
        return false;
    }
    QSaveFile file(QDir(folder).filePath(QStringLiteral("SNIndex.xml")));
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("SNIndex"));
    xml.writeStartElement(QStringLiteral("Securities"));
    // Instruments() lists the markets one after the other, so the file is grouped by folder.
    for (const market::Instrument& instrument : model.Instruments()) {
        xml.writeEmptyElement(QStringLiteral("Security"));
        xml.writeAttribute(QStringLiteral("Folder"), QString::fromStdString(instrument.market));
        xml.writeAttribute(QStringLiteral("Symbol"), QString::fromStdString(instrument.symbol));
        xml.writeAttribute(QStringLiteral("Name"), QString::fromStdString(instrument.name));
    }
    // Closes the Securities and SNIndex elements that are still open.
    xml.writeEndDocument();
    // Without a commit the QSaveFile discards its temporary file; error then carries the file's
    // message.
    if (xml.hasError() || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace qvsim
