#pragma once

#include <QByteArray>

// A damaged file of about a megabyte: the declaration, the opening tags a reader expects, then
// 300 000 nested elements that never close.
inline QByteArray DeeplyNestedXml(const QByteArray& opening, int depth = 300000) {
    QByteArray text = R"(<?xml version="1.0" encoding="UTF-8"?>)" + opening;
    text.reserve(text.size() + 3 * depth);
    for (int level = 0; level < depth; ++level) {
        text += "<a>";
    }
    return text;
}
