#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <string_view>
#include <vector>

// The text of a price file as the reader works on it: UTF-8 bytes whose lines end in one kind of
// line end.
struct TQVPriceText {
    QByteArray bytes;
    qint64 start = 0;     // after a byte-order mark
    char lineEnd = '\n';  // '\r' for files with carriage returns alone (old Mac files)
    // The bytes are the file's own (UTF-8 or plain ASCII), so an offset in them is an offset in
    // the file; false when the file was converted from another encoding.
    bool asWritten = true;
};

// The text of a file's bytes: UTF-8 with or without a byte-order mark is kept as it is; UTF-16
// (told by its byte-order mark or, without one, by the zero bytes of its ASCII characters) and
// text that is no UTF-8 (taken as Latin-1) are converted to UTF-8.
TQVPriceText DecodePriceText(const QByteArray& raw);

// One line of a text.
struct TQVTextLine {
    std::string_view text;  // without its line end
    int number = 0;         // counted from 1
    bool terminated = false;
    qint64 start = 0;  // the offset of its first character
    qint64 end = 0;    // the offset after the line and its line end
};

// The lines of a text from an offset on. With '\n' as the line end a carriage return before it
// is dropped too.
class TQVLineCursor {
  public:
    TQVLineCursor(const QByteArray& text, qint64 offset, int firstNumber, char lineEnd);

    bool Next(TQVTextLine& line);

  private:
    const char* data_;
    qint64 size_;
    qint64 offset_;
    int number_;
    char lineEnd_;
};

// The text without surrounding blanks and double quotes.
std::string_view TrimField(std::string_view text);

// Whether a line holds nothing but blanks and separators.
bool IsBlankLine(std::string_view line, char separator);

// Splits a line into at most `needed` fields (all of them for a negative count). A field in
// double quotes may hold the separator; a doubled quote inside it stands for one.
void SplitFields(std::string_view line, char separator, int needed,
                 std::vector<std::string_view>& fields);
