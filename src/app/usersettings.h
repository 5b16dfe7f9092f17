#pragma once

#include <QString>

#include "base/xmldocument.h"
#include "data/barmodel.h"

// The user settings document (qvu.xml): data-source records with the feed log-in, the user's
// defaults and the proxy settings. Values are attributes; booleans are 0 and 1.
//
// A section is the first direct child of the root with that name; a data-source record is
// the first DataSource of the first DataSources section whose ID is the source's ordinal.
// Reads fall back to their default when the element or attribute is missing, empty or (for
// integers) not a decimal integer. Writes into a missing section or record create it.
class TQVUserSettings {
  public:
    static constexpr const char* kFileName = "qvu.xml";

    // Replaces the content with that of a newly created file.
    void BuildDefaults();
    bool Load(const QString& fileName, QString* error = nullptr);
    // Saves compactly through a temporary file, so a failed write leaves the old file whole.
    bool Save(const QString& fileName, QString* error = nullptr) const;
    QByteArray Serialize() const { return document_.Serialize(false); }
    bool IsEmpty() const { return document_.Root() == nullptr; }
    void Clear() { document_.Clear(); }

    int ReadInt(const QString& section, const QString& name, int fallback) const;
    void WriteInt(const QString& section, const QString& name, int value);
    QString ReadStr(const QString& section, const QString& name, const QString& fallback,
                    bool decipher) const;
    void WriteStr(const QString& section, const QString& name, const QString& text, bool encipher);

    int ReadSourceInt(TQVDataSource source, const QString& name, int fallback) const;
    void WriteSourceInt(TQVDataSource source, const QString& name, int value);
    QString ReadSourceStr(TQVDataSource source, const QString& name, const QString& fallback,
                          bool decipher) const;
    void WriteSourceStr(TQVDataSource source, const QString& name, const QString& text,
                        bool encipher);

    // Booleans are stored as integers and are true when their low eight bits are not zero.
    static bool IntAsBool(int value) { return (value & 0xFF) != 0; }

  private:
    XmlElement* FindSection(const QString& section) const;
    XmlElement* SectionForWrite(const QString& section);
    XmlElement* FindSource(TQVDataSource source) const;
    XmlElement* SourceForWrite(TQVDataSource source);
    XmlElement* RootForWrite();

    XmlDocument document_;
};
