/*
 * Implements the element tree and reads and writes it as XML. Parse drives a streaming reader and
 * keeps a stack of open elements, so each new element is attached to its parent; it refuses
 * nesting deeper than kMaxDepth. Serialize walks the tree back out through a streaming writer, and
 * SaveFile passes the bytes to an atomic file write. Attributes are kept in a vector of pairs that
 * is searched linearly, which preserves their order.
 */
#include "base/xmldocument.h"

#include "base/atomicfile.h"

#include <QBuffer>
#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

XmlElement::~XmlElement() {
    // The children are taken apart from a list: each element leaves this loop without children,
    // so its own destructor has nothing to descend into.
    std::vector<std::unique_ptr<XmlElement>> pending = std::move(children_);
    while (!pending.empty()) {
        std::unique_ptr<XmlElement> element = std::move(pending.back());
        pending.pop_back();
        // Each grandchild moves into the list before its parent is dropped, so every destroyed
        // element already has an empty child vector. Example: a chain of 10,000 nested elements
        // takes 10,000 loop passes at a constant stack depth.
        for (auto& child : element->children_) {
            pending.push_back(std::move(child));
        }
        element->children_.clear();
    }
}

bool XmlElement::HasAttribute(const QString& name) const {
    for (const auto& [key, value] : attributes_) {
        if (key == name) {
            return true;
        }
    }
    return false;
}

QString XmlElement::Attribute(const QString& name, const QString& fallback) const {
    for (const auto& [key, value] : attributes_) {
        if (key == name) {
            return value;
        }
    }
    return fallback;
}

void XmlElement::SetAttribute(const QString& name, const QString& value) {
    for (auto& [key, existing] : attributes_) {
        if (key == name) {
            existing = value;
            return;
        }
    }
    // Only names not yet present are appended, so each name occurs at most once and keeps its
    // first position when its value changes.
    attributes_.emplace_back(name, value);
}

XmlElement* XmlElement::AddChild(const QString& name) {
    children_.push_back(std::make_unique<XmlElement>(name));
    // The pointer is to the heap element itself, so adding later children does not invalidate it.
    return children_.back().get();
}

XmlElement* XmlElement::FirstChild(const QString& name, Qt::CaseSensitivity cs) const {
    for (const auto& child : children_) {
        if (child->Name().compare(name, cs) == 0) {
            return child.get();
        }
    }
    return nullptr;
}

XmlElement* XmlDocument::SetRoot(const QString& name) {
    root_ = std::make_unique<XmlElement>(name);
    return root_.get();
}

bool XmlDocument::Parse(const QByteArray& text, QString* error) {
    // Clearing first makes every failure path below leave the document empty.
    root_.reset();
    QXmlStreamReader reader(text);
    // Names are kept as they are written, prefixes and namespace declarations included, so that
    // a document written back reads again as it was read.
    reader.setNamespaceProcessing(false);
    std::unique_ptr<XmlElement> root;
    std::vector<XmlElement*> open;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // open holds the chain from the root to the current parent, so a size of 64 means this
            // start tag would open the 65th level, and it is refused.
            if (open.size() >= static_cast<size_t>(kMaxDepth)) {
                reader.raiseError(
                    QStringLiteral("elements nested deeper than %1 levels").arg(kMaxDepth));
                break;
            }
            XmlElement* element = nullptr;
            if (open.empty()) {
                root = std::make_unique<XmlElement>(reader.qualifiedName().toString());
                element = root.get();
            } else {
                element = open.back()->AddChild(reader.qualifiedName().toString());
            }
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                element->SetAttribute(attribute.qualifiedName().toString(),
                                      attribute.value().toString());
            }
            open.push_back(element);
        } else if (token == QXmlStreamReader::EndElement) {
            // Only start and end tags change the tree, and text, comments and other tokens are
            // skipped; the reader's own well-formedness checks keep each pop matched with a push.
            open.pop_back();
        }
    }
    // A reader error takes precedence in the message; input with no element at all gets the plain
    // message instead.
    if (reader.hasError() || !root) {
        if (error) {
            *error = reader.hasError() ? QStringLiteral("%1 (line %2, column %3)")
                                             .arg(reader.errorString())
                                             .arg(reader.lineNumber())
                                             .arg(reader.columnNumber())
                                       : QStringLiteral("no document element");
        }
        return false;
    }
    root_ = std::move(root);
    return true;
}

bool XmlDocument::LoadFile(const QString& fileName, QString* error) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        // Resetting here matches Parse, so a file that cannot be opened also leaves the document
        // empty.
        root_.reset();
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    return Parse(file.readAll(), error);
}

namespace {

void WriteElement(QXmlStreamWriter& writer, const XmlElement& element) {
    writer.writeStartElement(element.Name());
    for (const auto& [name, value] : element.Attributes()) {
        writer.writeAttribute(name, value);
    }
    for (const auto& child : element.Children()) {
        // Children are written in their stored order after the attributes, so equal trees give
        // equal bytes.
        WriteElement(writer, *child);
    }
    writer.writeEndElement();
}

}  // namespace

QByteArray XmlDocument::Serialize(bool indented, int indent) const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    writer.setAutoFormatting(indented);
    writer.setAutoFormattingIndent(indent);
    // With no root, the output is the XML declaration alone.
    writer.writeStartDocument();
    if (root_) {
        WriteElement(writer, *root_);
    }
    writer.writeEndDocument();
    if (!indented && bytes.endsWith('\n')) {
        bytes.chop(1);  // the writer ends every document with a line break
    }
    return bytes;
}

bool XmlDocument::SaveFile(const QString& fileName, bool indented, QString* error) const {
    // The default indent of four spaces always applies here.
    return WriteFileAtomically(fileName, Serialize(indented), error);
}
