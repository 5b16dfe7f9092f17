/*
 * Builds JSON text by appending to one string. needComma_ records whether the last thing written
 * was a complete value, so the next value or key gets a comma before it. Begin calls and Key clear
 * the flag, so the first member of a container and the value after a colon get no comma. End calls
 * and scalar writes set it. Callers must pair Begin and End calls and give a Key before each
 * object member, because nothing here checks this.
 */
#include "jsonwriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace qv::tools {

void JsonWriter::Separate() {
    if (needComma_) {
        text_ += ',';
    }
    needComma_ = false;
}

void JsonWriter::BeginObject() {
    Separate();
    text_ += '{';
}

void JsonWriter::EndObject() {
    text_ += '}';
    needComma_ = true;
}

void JsonWriter::BeginArray() {
    Separate();
    text_ += '[';
}

void JsonWriter::EndArray() {
    text_ += ']';
    needComma_ = true;
}

void JsonWriter::Key(std::string_view key) {
    String(key);
    text_ += ':';
    needComma_ = false;
}

void JsonWriter::Number(double value) {
    if (!std::isfinite(value)) {
        Null();
        return;
    }
    Separate();
    char buffer[32];
    // With no format argument, to_chars gives the shortest text that reads back to the same
    // double, and 32 characters hold any such text.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text_.append(buffer, result.ptr);
    needComma_ = true;
}

void JsonWriter::Integer(long long value) {
    Separate();
    text_ += std::to_string(value);
    needComma_ = true;
}

void JsonWriter::Bool(bool value) {
    Separate();
    text_ += value ? "true" : "false";
    needComma_ = true;
}

void JsonWriter::Null() {
    Separate();
    text_ += "null";
    needComma_ = true;
}

void JsonWriter::String(std::string_view text) {
    Separate();
    text_ += '"';
    for (char c : text) {
        if (c == '"' || c == '\\') {
            text_ += '\\';
            text_ += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            text_ += escaped;
        } else {
            text_ += c;
        }
    }
    text_ += '"';
    needComma_ = true;
}

void JsonWriter::Points(std::span<const double> x, std::span<const double> y) {
    BeginArray();
    // Extra elements of the longer span are dropped.
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
        BeginArray();
        Number(x[i]);
        Number(y[i]);
        EndArray();
    }
    EndArray();
}

void JsonWriter::Numbers(std::span<const double> values) {
    BeginArray();
    for (double v : values) {
        Number(v);
    }
    EndArray();
}

}  // namespace qv::tools
