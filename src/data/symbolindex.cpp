/*
 * Reads the symbol index from an XML file into indexEntries_. Each Security element directly under
 * Securities becomes one entry made of its Folder, Symbol and Name attributes. indexLoading_ is
 * true only while the read runs.
 */
#include <QFileInfo>

#include <stdexcept>

#include "base/xmldocument.h"
#include "data/interfacedata.h"

void TQVInterfaceData::LoadIndexFile(const QString& path) {
    indexLoading_ = true;
    indexEntries_.clear();
    // A missing file leaves the index empty without error. A file that fails to parse clears
    // indexLoading_ before throwing, with the file name and the parser's message.
    if (!QFileInfo::exists(path)) {
        indexLoading_ = false;
        return;
    }
    XmlDocument document;
    QString error;
    if (!document.LoadFile(path, &error)) {
        indexLoading_ = false;
        throw std::runtime_error(
            QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), error).toStdString());
    }
    // Element names are matched without regard to case; only direct children count.
    const XmlElement* securities =
        document.Root()->FirstChild(QStringLiteral("Securities"), Qt::CaseInsensitive);
    if (securities) {
        for (const auto& child : securities->Children()) {
            if (child->Name().compare(QLatin1String("Security"), Qt::CaseInsensitive) != 0) {
                continue;
            }
            indexEntries_.push_back({child->Attribute(QStringLiteral("Folder")),
                                     child->Attribute(QStringLiteral("Symbol")),
                                     child->Attribute(QStringLiteral("Name"))});
        }
    }
    indexLoading_ = false;
}
