#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

// A small XML element tree that keeps attributes in the order they were read or first
// written, so that files the program writes always come out the same. Element text is not
// kept: the program's files carry their values in attributes.
class XmlElement {
  public:
    explicit XmlElement(QString name) : name_(std::move(name)) {}
    // Frees the subtree without recursion, so that no depth of nesting can exhaust the stack.
    ~XmlElement();
    XmlElement(const XmlElement&) = delete;
    XmlElement& operator=(const XmlElement&) = delete;

    const QString& Name() const { return name_; }

    bool HasAttribute(const QString& name) const;
    QString Attribute(const QString& name, const QString& fallback = {}) const;
    // Overwrites an existing attribute in place, or appends a new one at the end.
    void SetAttribute(const QString& name, const QString& value);
    const std::vector<std::pair<QString, QString>>& Attributes() const { return attributes_; }

    XmlElement* AddChild(const QString& name);
    // The first child of that name, or nullptr.
    XmlElement* FirstChild(const QString& name, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    const std::vector<std::unique_ptr<XmlElement>>& Children() const { return children_; }

  private:
    QString name_;
    std::vector<std::pair<QString, QString>> attributes_;
    std::vector<std::unique_ptr<XmlElement>> children_;
};

class XmlDocument {
  public:
    // The deepest nesting of elements Parse accepts. The program's own files are four levels
    // deep and hand-edited ones have no reason to go much further; the bound refuses hostile
    // files of thousands of levels with a clear error instead of building them.
    static constexpr int kMaxDepth = 64;

    XmlElement* Root() const { return root_.get(); }
    XmlElement* SetRoot(const QString& name);
    void Clear() { root_.reset(); }

    // Replaces the content with the parsed text; on failure (malformed text, or elements nested
    // deeper than kMaxDepth) the document is left empty and error names the line and column.
    bool Parse(const QByteArray& text, QString* error = nullptr);
    bool LoadFile(const QString& fileName, QString* error = nullptr);

    // UTF-8 with an XML declaration; compact (no line breaks, no indentation) or indented by
    // indent spaces a level.
    QByteArray Serialize(bool indented, int indent = 4) const;
    // Writes through a temporary file that replaces the old one only when complete.
    bool SaveFile(const QString& fileName, bool indented, QString* error = nullptr) const;

  private:
    std::unique_ptr<XmlElement> root_;
};
