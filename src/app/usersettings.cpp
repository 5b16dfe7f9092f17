/*
 * Keeps the user settings as one XML document of attributes, read and written by section or by
 * data-source record. Reads go through FindSection or FindSource and fall back to the caller's
 * default when anything is absent. Writes go through SectionForWrite or SourceForWrite, which
 * create the root, section or record when needed, so a write never fails for lack of structure.
 * Integers travel as decimal text, and strings may be enciphered on write and deciphered on read.
 */
#include "app/usersettings.h"

#include "base/passwordcipher.h"

namespace {

const QString kRootName = QStringLiteral("QVUserSettings");
const QString kSourcesName = QStringLiteral("DataSources");
const QString kSourceName = QStringLiteral("DataSource");
const QString kId = QStringLiteral("ID");

// Parses base ten only: text with other characters or a value out of int range gives fallback. For
// example, "12" gives 12, while "0x0C" or "12a" gives fallback.
int ParseInt(const QString& text, int fallback) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : fallback;
}

// A null element (a missing section or record) and an attribute that comes back empty both give
// fallback, so an empty stored value reads the same as a missing one. Only non-empty text is
// deciphered.
QString ReadText(const XmlElement* element, const QString& name, const QString& fallback,
                 bool decipher) {
    const QString text = element ? element->Attribute(name) : QString();
    if (text.isEmpty()) {
        return fallback;
    }
    return decipher ? PasswordCipher::Decipher(text) : text;
}

// One DataSource record, always written as disabled ("0"), with empty log-in or folder attributes
// only when asked for.
void AddSource(XmlElement* sources, int id, bool withLogin, bool withFolder) {
    XmlElement* record = sources->AddChild(kSourceName);
    record->SetAttribute(kId, QString::number(id));
    if (withLogin) {
        record->SetAttribute(QStringLiteral("Username"), QString());
        record->SetAttribute(QStringLiteral("Password"), QString());
    }
    if (withFolder) {
        record->SetAttribute(QStringLiteral("Folder"), QString());
    }
    record->SetAttribute(QStringLiteral("Enabled"), QStringLiteral("0"));
}

}  // namespace

// Setting a new root replaces the whole document. The DataSources, Defaults, Proxy and Socks
// sections are then appended as children in that order.
void TQVUserSettings::BuildDefaults() {
    XmlElement* root = document_.SetRoot(kRootName);
    root->SetAttribute(kId, QStringLiteral("QVSettings-v1.0"));

    XmlElement* sources = root->AddChild(kSourcesName);
    AddSource(sources, qvdsSNFeed, true, false);
    AddSource(sources, qvdsESignal, false, false);
    AddSource(sources, qvdsMStock, false, true);
    AddSource(sources, qvdsSNText, false, true);

    XmlElement* defaults = root->AddChild(QStringLiteral("Defaults"));
    // Each pair becomes one Defaults attribute, stored as exactly this text, in this order.
    const std::pair<const char*, const char*> defaultValues[] = {
        {"DataSource", "0"}, {"RTSS", "1"},      {"RTD", "200"},
        {"Load", "900"},     {"Display", "900"}, {"Interval", "13"},
        {"Layout", "2"},     {"AutoZoom", "1"},  {"Template", "QVForex.xml"},
    };
    for (const auto& [name, value] : defaultValues) {
        defaults->SetAttribute(QLatin1String(name), QLatin1String(value));
    }

    XmlElement* proxy = root->AddChild(QStringLiteral("Proxy"));
    for (const char* name : {"Server", "Port", "Connection", "Username", "Password"}) {
        proxy->SetAttribute(QLatin1String(name), QString());
    }
    XmlElement* socks = root->AddChild(QStringLiteral("Socks"));
    for (const char* name : {"Server", "Port", "Level", "Usercode", "Password"}) {
        socks->SetAttribute(QLatin1String(name), QString());
    }
}

bool TQVUserSettings::Load(const QString& fileName, QString* error) {
    return document_.LoadFile(fileName, error);
}

bool TQVUserSettings::Save(const QString& fileName, QString* error) const {
    return document_.SaveFile(fileName, false, error);
}

// Only the first direct child of the root with that name counts; the result is null when there is
// no root or no such child.
XmlElement* TQVUserSettings::FindSection(const QString& section) const {
    return document_.Root() ? document_.Root()->FirstChild(section) : nullptr;
}

// A cleared document has no root. Writing into it creates a root with the default name but without
// the ID attribute that BuildDefaults adds.
XmlElement* TQVUserSettings::RootForWrite() {
    return document_.Root() ? document_.Root() : document_.SetRoot(kRootName);
}

// Reuses the first matching section, so repeated writes never add duplicate sections.
XmlElement* TQVUserSettings::SectionForWrite(const QString& section) {
    XmlElement* root = RootForWrite();
    XmlElement* found = root->FirstChild(section);
    return found ? found : root->AddChild(section);
}

// Compares the ID attribute as text against the ordinal in decimal: ordinal 2 matches ID "2" but
// not "02". Children with other element names are skipped.
XmlElement* TQVUserSettings::FindSource(TQVDataSource source) const {
    const XmlElement* sources = FindSection(kSourcesName);
    if (!sources) {
        return nullptr;
    }
    const QString id = QString::number(source);
    for (const auto& child : sources->Children()) {
        if (child->Name() == kSourceName && child->Attribute(kId) == id) {
            return child.get();
        }
    }
    return nullptr;
}

// A new record is added to the first DataSources section, which is made if it is missing. It holds
// only its ID, and later writes add their attributes to it.
XmlElement* TQVUserSettings::SourceForWrite(TQVDataSource source) {
    if (XmlElement* found = FindSource(source)) {
        return found;
    }
    XmlElement* record = SectionForWrite(kSourcesName)->AddChild(kSourceName);
    record->SetAttribute(kId, QString::number(source));
    return record;
}

// Passes an empty fallback to ReadText, so a missing section, a missing attribute and a non-number
// all end in ParseInt returning fallback.
int TQVUserSettings::ReadInt(const QString& section, const QString& name, int fallback) const {
    return ParseInt(ReadText(FindSection(section), name, QString(), false), fallback);
}

void TQVUserSettings::WriteInt(const QString& section, const QString& name, int value) {
    SectionForWrite(section)->SetAttribute(name, QString::number(value));
}

QString TQVUserSettings::ReadStr(const QString& section, const QString& name,
                                 const QString& fallback, bool decipher) const {
    return ReadText(FindSection(section), name, fallback, decipher);
}

// Empty text is stored empty even when enciphering is asked for, so it reads back empty and
// therefore as the reader's fallback.
void TQVUserSettings::WriteStr(const QString& section, const QString& name, const QString& text,
                               bool encipher) {
    SectionForWrite(section)->SetAttribute(
        name, encipher && !text.isEmpty() ? PasswordCipher::Encipher(text) : text);
}

int TQVUserSettings::ReadSourceInt(TQVDataSource source, const QString& name, int fallback) const {
    return ParseInt(ReadText(FindSource(source), name, QString(), false), fallback);
}

// Like WriteInt, but creates the data-source record when it is missing.
void TQVUserSettings::WriteSourceInt(TQVDataSource source, const QString& name, int value) {
    SourceForWrite(source)->SetAttribute(name, QString::number(value));
}

QString TQVUserSettings::ReadSourceStr(TQVDataSource source, const QString& name,
                                       const QString& fallback, bool decipher) const {
    return ReadText(FindSource(source), name, fallback, decipher);
}

void TQVUserSettings::WriteSourceStr(TQVDataSource source, const QString& name, const QString& text,
                                     bool encipher) {
    SourceForWrite(source)->SetAttribute(
        name, encipher && !text.isEmpty() ? PasswordCipher::Encipher(text) : text);
}
