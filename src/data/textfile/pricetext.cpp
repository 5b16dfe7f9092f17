/*
 * Turns a price file's bytes into UTF-8 text and reads it line by line and field by field.
 * DecodePriceText settles the encoding and the line end once; TQVLineCursor then walks those bytes
 * keeping byte offsets, and SplitFields and TrimField cut each line. The cursor keeps a pointer
 * into the array it was given, so that array must outlive it unchanged.
 */
#include "data/textfile/pricetext.h"

#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// Enough of a text to tell its encoding and line ends.
constexpr qint64 kSniffedBytes = 65536;

// UTF-16 without a byte-order mark: ASCII characters have a zero byte beside them.
std::optional<QStringConverter::Encoding> BomlessUtf16(const QByteArray& raw) {
    if (raw.size() < 2) {
        return std::nullopt;
    }
    // Only the first two bytes count: "A\0" gives little-endian, "\0A" big-endian.
    if (raw[0] != 0 && raw[1] == 0) {
        return QStringConverter::Utf16LE;
    }
    if (raw[0] == 0 && raw[1] != 0) {
        return QStringConverter::Utf16BE;
    }
    return std::nullopt;
}

bool IsUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringConverter::Utf8);
    const QString ignored = decoder.decode(bytes);
    return !decoder.hasError();
}

char LineEndOf(const QByteArray& text) {
    const QByteArrayView sniffed(text.constData(), std::min<qint64>(text.size(), kSniffedBytes));
    // A CRLF file keeps '\n', since the cursor drops its '\r's; '\r' is chosen only when the
    // sniffed part has no '\n' at all.
    return !sniffed.contains('\n') && sniffed.contains('\r') ? '\r' : '\n';
}

}  // namespace

TQVPriceText DecodePriceText(const QByteArray& raw) {
    TQVPriceText text;
    std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(raw);
    if (!encoding) {
        encoding = BomlessUtf16(raw);
    }
    if (encoding && *encoding != QStringConverter::Utf8) {
        // The decoder drops the byte-order mark.
        QStringDecoder decoder(*encoding);
        text.bytes = QString(decoder.decode(raw)).toUtf8();
        text.asWritten = false;
    } else if (!IsUtf8(
                   QByteArrayView(raw.constData(), std::min<qint64>(raw.size(), kSniffedBytes)))) {
        // Latin-1 maps each byte to one character, so this cannot fail. Only the first
        // kSniffedBytes are checked, so invalid UTF-8 further on is kept as it is.
        text.bytes = QString::fromLatin1(raw).toUtf8();
        text.asWritten = false;
    } else {
        text.bytes = raw;
        // Here encoding can only be a UTF-8 byte-order mark, whose three bytes start skips.
        text.start = encoding ? 3 : 0;
    }
    text.lineEnd = LineEndOf(text.bytes);
    return text;
}

TQVLineCursor::TQVLineCursor(const QByteArray& text, qint64 offset, int firstNumber, char lineEnd)
    : data_(text.constData()),
      size_(text.size()),
      offset_(offset),
      number_(firstNumber),
      lineEnd_(lineEnd) {}

bool TQVLineCursor::Next(TQVTextLine& line) {
    if (offset_ >= size_) {
        return false;
    }
    const char* start = data_ + offset_;
    const auto* end = static_cast<const char*>(
        std::memchr(start, lineEnd_, static_cast<size_t>(size_ - offset_)));
    const qint64 length = end ? end - start : size_ - offset_;
    line.text = std::string_view(start, static_cast<size_t>(length));
    if (lineEnd_ == '\n' && !line.text.empty() && line.text.back() == '\r') {
        line.text.remove_suffix(1);
    }
    line.number = number_++;
    line.terminated = end != nullptr;
    line.start = offset_;
    // For "ab\r\ncd" with '\n', the first call gives "ab" (start 0, end 4), the second an
    // unterminated "cd" (start 4, end 6), and the third returns false.
    offset_ += length + (end ? 1 : 0);
    line.end = offset_;
    return true;
}

std::string_view TrimField(std::string_view text) {
    // Quotes inside are kept: ` "a""b" ` trims to a""b.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsBlankLine(std::string_view line, char separator) {
    return std::all_of(line.begin(), line.end(), [separator](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '"' || c == separator;
    });
}

void SplitFields(std::string_view line, char separator, int needed,
                 std::vector<std::string_view>& fields) {
    fields.clear();
    const bool quoted = line.find('"') != std::string_view::npos;
    size_t start = 0;
    // A zero count yields no fields. Fields past needed are dropped, and a trailing separator adds
    // an empty field: "a," gives "a" and "".
    while (needed < 0 || static_cast<int>(fields.size()) < needed) {
        size_t end = start;
        if (quoted) {
            // A separator between quotes belongs to the field; "" inside quotes is a quote.
            bool inQuotes = false;
            while (end < line.size() && (inQuotes || line[end] != separator)) {
                // Each quote flips the state, so a doubled quote leaves it unchanged; quotes stay
                // in the field for TrimField to strip.
                inQuotes = line[end] == '"' ? !inQuotes : inQuotes;
                ++end;
            }
        } else {
            end = std::min(line.find(separator, start), line.size());
        }
        fields.push_back(line.substr(start, end - start));
        if (end >= line.size()) {
            break;
        }
        start = end + 1;
    }
}
