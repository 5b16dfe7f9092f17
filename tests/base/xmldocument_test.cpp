// The XML tree: how deep a document may nest, and freeing trees of any depth.

#include <gtest/gtest.h>

#include <memory>

#include "base/xmldocument.h"
#include "deepxml.h"

namespace {

// depth nested elements, each closed.
QByteArray Nested(int depth) {
    return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

TEST(XmlDocument, NestingIsAcceptedUpToTheBoundAndRefusedBeyondIt) {
    ASSERT_EQ(XmlDocument::kMaxDepth, 64);
    XmlDocument document;
    QString error;
    ASSERT_TRUE(document.Parse(Nested(64), &error)) << error.toStdString();
    int depth = 0;
    for (const XmlElement* element = document.Root(); element;
         element = element->FirstChild(QStringLiteral("a"))) {
        ++depth;
    }
    EXPECT_EQ(depth, 64);

    EXPECT_FALSE(document.Parse(Nested(65), &error));
    EXPECT_EQ(document.Root(), nullptr);
    // The 65th opening tag ends at column 195.
    EXPECT_EQ(error, QStringLiteral("elements nested deeper than 64 levels (line 1, column 195)"));
}

TEST(XmlDocument, AHostileFileIsRefusedAtTheBound) {
    XmlDocument document;
    QString error;
    EXPECT_FALSE(document.Parse(DeeplyNestedXml("<Root>"), &error));
    EXPECT_EQ(document.Root(), nullptr);
    EXPECT_TRUE(error.startsWith(QStringLiteral("elements nested deeper than 64 levels")))
        << error.toStdString();
}

TEST(XmlDocument, PrefixedNamesAndTheirDeclarationsAreWrittenBackAsRead) {
    // A hand-edited file: written back without its declaration, it could not be read again.
    const QByteArray text = R"(<?xml version="1.0" encoding="UTF-8"?>)"
                            R"(<q:Root xmlns:q="urn:q" q:A="1" B="2"><q:Child/><Plain/></q:Root>)";
    XmlDocument document;
    ASSERT_TRUE(document.Parse(text));
    EXPECT_EQ(document.Root()->Name(), QStringLiteral("q:Root"));
    EXPECT_EQ(document.Root()->Attribute(QStringLiteral("q:A")), QStringLiteral("1"));
    EXPECT_EQ(document.Serialize(false), text);
    XmlDocument again;
    QString error;
    EXPECT_TRUE(again.Parse(document.Serialize(false), &error)) << error.toStdString();
}

TEST(XmlElement, ATreeOfAnyDepthIsFreedWithoutRecursion) {
    // Deep enough to exhaust the stack if each level were freed by the one above it; every
    // level has a second child, so that branches are taken apart too.
    auto root = std::make_unique<XmlElement>(QStringLiteral("a"));
    XmlElement* leaf = root.get();
    for (int level = 0; level < 300000; ++level) {
        leaf->AddChild(QStringLiteral("b"))->AddChild(QStringLiteral("c"));
        leaf = leaf->AddChild(QStringLiteral("a"));
    }
    root.reset();
    SUCCEED();
}

}  // namespace
