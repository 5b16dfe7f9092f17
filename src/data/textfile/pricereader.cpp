#include "data/textfile/pricereader.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

constexpr int kLongestQuoted = 40;

struct Line {
    std::string_view text;
    int number = 0;
    bool terminated = false;
    qint64 end = 0;  // the offset after the line and its line end
};

// The lines of a text from an offset on; line ends are "\n" or "\r\n".
class LineCursor {
  public:
    LineCursor(const QByteArray& text, qint64 offset, int firstNumber)
        : data_(text.constData()), size_(text.size()), offset_(offset), number_(firstNumber) {}

    bool Next(Line& line) {
        if (offset_ >= size_) {
            return false;
        }
        const char* start = data_ + offset_;
        const auto* newline = static_cast<const char*>(
            std::memchr(start, '\n', static_cast<size_t>(size_ - offset_)));
        const qint64 length = newline ? newline - start : size_ - offset_;
        line.text = std::string_view(start, static_cast<size_t>(length));
        if (!line.text.empty() && line.text.back() == '\r') {
            line.text.remove_suffix(1);
        }
        line.number = number_++;
        line.terminated = newline != nullptr;
        offset_ += length + (newline ? 1 : 0);
        line.end = offset_;
        return true;
    }

  private:
    const char* data_;
    qint64 size_;
    qint64 offset_;
    int number_;
};

bool IsBlank(std::string_view line, char separator) {
    return std::all_of(line.begin(), line.end(), [separator](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == separator;
    });
}

// Splits a line into at most needed fields.
void SplitFields(std::string_view line, char separator, int needed,
                 std::vector<std::string_view>& fields) {
    fields.clear();
    size_t start = 0;
    while (static_cast<int>(fields.size()) < needed) {
        const size_t end = std::min(line.find(separator, start), line.size());
        fields.push_back(line.substr(start, end - start));
        if (end == line.size()) {
            break;
        }
        start = end + 1;
    }
}

QString Quoted(std::string_view text) {
    text = TrimField(text);
    QString shown = QString::fromUtf8(
        text.data(), static_cast<qsizetype>(std::min<size_t>(text.size(), kLongestQuoted)));
    if (text.size() > kLongestQuoted) {
        shown += QStringLiteral("...");
    }
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

// Reads one row into bar; an empty problem means it is a bar.
class RowReader {
  public:
    RowReader(const TQVPriceLayout& layout, TQVDateFormat format)
        : layout_(layout),
          format_(format),
          needed_(layout.FieldsNeeded()),
          // Where commas do not separate fields they may be decimal commas.
          decimalComma_(layout.separator != ',') {}

    bool Read(std::string_view line, PriceBar& bar, QString& problem) {
        SplitFields(line, layout_.separator, needed_, fields_);
        if (static_cast<int>(fields_.size()) < needed_) {
            problem = QStringLiteral("it has %1 fields where %2 are needed")
                          .arg(fields_.size())
                          .arg(needed_);
            return false;
        }
        const std::string_view date = fields_[static_cast<size_t>(layout_.date)];
        const std::string_view time = layout_.time >= 0
                                          ? TrimField(fields_[static_cast<size_t>(layout_.time)])
                                          : std::string_view();
        const std::optional<TQVDateParts> parts = SplitDate(date);
        std::optional<double> when;
        if (parts && SameShape(parts->shape)) {
            when = DateTimeFrom(*parts, format_, time);
        }
        if (!when) {
            problem = Quoted(date) +
                      (time.empty() ? QString() : QStringLiteral(" ") + Quoted(time)) +
                      QStringLiteral(" is not a date written as ") + DateFormatName(format_);
            return false;
        }
        bar = PriceBar{};
        bar.DateTime = *when;
        const struct {
            int column;
            double PriceBar::*field;
        } values[] = {{layout_.open, &PriceBar::Open},
                      {layout_.high, &PriceBar::High},
                      {layout_.low, &PriceBar::Low},
                      {layout_.close, &PriceBar::Close},
                      {layout_.volume, &PriceBar::Volume}};
        for (const auto& value : values) {
            if (value.column < 0) {
                continue;
            }
            const std::string_view field = fields_[static_cast<size_t>(value.column)];
            std::optional<double> number = PriceNumber(field, decimalComma_);
            // A volume may be left out.
            if (!number && value.field == &PriceBar::Volume && TrimField(field).empty()) {
                number = 0.0;
            }
            if (!number) {
                problem = Quoted(field) + QStringLiteral(" is not a number");
                return false;
            }
            bar.*value.field = *number;
        }
        return true;
    }

  private:
    bool SameShape(TQVDateFormat shape) const {
        const bool yearLast =
            format_ == TQVDateFormat::DayFirst || format_ == TQVDateFormat::MonthFirst;
        return yearLast ? shape == TQVDateFormat::DayFirst : shape == format_;
    }

    const TQVPriceLayout& layout_;
    TQVDateFormat format_;
    int needed_;
    bool decimalComma_;
    std::vector<std::string_view> fields_;
};

// How far dates are from being in order, either way: the smaller of the steps back and the
// steps forward between neighbours, over the dates that are real under the format.
int Disorder(const std::vector<TQVDateParts>& dates, TQVDateFormat format) {
    int forward = 0;
    int back = 0;
    std::optional<double> previous;
    for (const TQVDateParts& parts : dates) {
        const std::optional<double> day = DateTimeFrom(parts, format, "0");
        if (!day) {
            continue;
        }
        if (previous) {
            forward += *day > *previous ? 1 : 0;
            back += *day < *previous ? 1 : 0;
        }
        previous = day;
    }
    return std::min(forward, back);
}

// The date format of the rows after the header: the shape of the first date, and for dates
// with slashes and the year last, the order the values show.
TQVDateFormat ChooseDateFormat(const QByteArray& text, qint64 offset, int firstLine,
                               const TQVPriceLayout& layout, bool& guessed) {
    guessed = false;
    std::optional<TQVDateFormat> shape;
    std::vector<TQVDateParts> yearLast;
    int dayFirstRows = 0;
    int monthFirstRows = 0;
    std::vector<std::string_view> fields;
    LineCursor lines(text, offset, firstLine);
    Line line;
    while (lines.Next(line)) {
        SplitFields(line.text, layout.separator, layout.date + 1, fields);
        if (static_cast<int>(fields.size()) <= layout.date) {
            continue;
        }
        const std::optional<TQVDateParts> parts =
            SplitDate(fields[static_cast<size_t>(layout.date)]);
        if (!parts) {
            continue;
        }
        if (!shape) {
            shape = parts->shape;
        }
        if (parts->shape == TQVDateFormat::DayFirst && shape == TQVDateFormat::DayFirst) {
            dayFirstRows += parts->first > 12 ? 1 : 0;
            monthFirstRows += parts->second > 12 ? 1 : 0;
            yearLast.push_back(*parts);
        }
    }
    if (shape != TQVDateFormat::DayFirst) {
        return shape.value_or(TQVDateFormat::Iso);
    }
    if (dayFirstRows != monthFirstRows) {
        return dayFirstRows > monthFirstRows ? TQVDateFormat::DayFirst : TQVDateFormat::MonthFirst;
    }
    guessed = true;
    return Disorder(yearLast, TQVDateFormat::MonthFirst) <
                   Disorder(yearLast, TQVDateFormat::DayFirst)
               ? TQVDateFormat::MonthFirst
               : TQVDateFormat::DayFirst;
}

// Puts bars in date order, one bar per date-time; false when they were not in order.
bool OrderBars(std::vector<PriceBar>& bars) {
    const auto earlier = [](const PriceBar& a, const PriceBar& b) {
        return a.DateTime < b.DateTime;
    };
    const bool ascending = std::is_sorted(bars.begin(), bars.end(), earlier);
    if (!ascending) {
        // Newest-first files are common; anything else is sorted, keeping the file's order
        // among rows of one date-time.
        const bool descending =
            std::is_sorted(bars.rbegin(), bars.rend(), earlier) &&
            std::adjacent_find(bars.begin(), bars.end(), [](const PriceBar& a, const PriceBar& b) {
                return a.DateTime == b.DateTime;
            }) == bars.end();
        if (descending) {
            std::reverse(bars.begin(), bars.end());
        } else {
            std::stable_sort(bars.begin(), bars.end(), earlier);
        }
    }
    // The later of two rows with one date-time stands.
    std::vector<PriceBar> unique;
    unique.reserve(bars.size());
    for (const PriceBar& bar : bars) {
        if (!unique.empty() && unique.back().DateTime == bar.DateTime) {
            unique.back() = bar;
        } else {
            unique.push_back(bar);
        }
    }
    bars = std::move(unique);
    return ascending;
}

}  // namespace

void TQVSkippedRows::Add(int line, const QString& problem) {
    if (count++ == 0) {
        firstLine = line;
        firstProblem = problem;
    }
}

TQVPriceReading ReadPriceText(const QByteArray& text) {
    TQVPriceReading reading;
    // A byte-order mark is not part of the header.
    const qint64 start = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    LineCursor lines(text, start, 1);
    Line line;
    bool headerFound = false;
    while (!headerFound && lines.Next(line)) {
        if (IsBlank(line.text, ' ')) {
            continue;
        }
        headerFound = true;
        const std::optional<TQVPriceLayout> layout = DetectLayout(line.text);
        if (!layout) {
            reading.problem =
                QStringLiteral("it has no header naming Date, Open, High, Low and Close");
            return reading;
        }
        reading.layout = *layout;
    }
    if (!headerFound) {
        reading.problem = QStringLiteral("it is empty");
        return reading;
    }
    reading.completeBytes = line.terminated ? line.end : start;
    reading.completeLines = line.terminated ? line.number : 0;
    const qint64 rowsStart = line.end;
    const int firstRow = line.number + 1;
    reading.dateFormat =
        ChooseDateFormat(text, rowsStart, firstRow, reading.layout, reading.dateFormatGuessed);

    RowReader rows(reading.layout, reading.dateFormat);
    LineCursor data(text, rowsStart, firstRow);
    PriceBar bar;
    QString problem;
    while (data.Next(line)) {
        if (line.terminated) {
            reading.completeBytes = line.end;
            reading.completeLines = line.number;
        }
        if (IsBlank(line.text, reading.layout.separator)) {
            continue;
        }
        if (rows.Read(line.text, bar, problem)) {
            reading.bars.push_back(bar);
            reading.provisional = !line.terminated;
        } else if (line.terminated) {
            reading.skipped.Add(line.number, problem);
        }
    }
    reading.inFileOrder = OrderBars(reading.bars);
    if (reading.bars.empty()) {
        reading.problem = reading.skipped.count == 0
                              ? QStringLiteral("it holds no price rows")
                              : QStringLiteral("none of its rows can be read (line %1: %2)")
                                    .arg(reading.skipped.firstLine)
                                    .arg(reading.skipped.firstProblem);
    }
    return reading;
}

TQVPriceTail ReadPriceTail(const QByteArray& tail, const TQVPriceReading& earlier, int firstLine) {
    TQVPriceTail read;
    RowReader rows(earlier.layout, earlier.dateFormat);
    LineCursor lines(tail, 0, firstLine);
    Line line;
    PriceBar bar;
    QString problem;
    while (lines.Next(line)) {
        if (line.terminated) {
            read.completeBytes = line.end;
            read.completeLines = line.number - firstLine + 1;
        }
        if (IsBlank(line.text, earlier.layout.separator)) {
            continue;
        }
        if (rows.Read(line.text, bar, problem)) {
            read.bars.push_back(bar);
            read.provisional = !line.terminated;
        } else if (line.terminated) {
            read.skipped.Add(line.number, problem);
        }
    }
    return read;
}
