/*
 * Reads a price file's decoded text into bars in several passes. FindRows finds the header, or the
 * first row, and the layout; Decide samples the rows to settle the decimal mark and the date
 * order; a RowReader built from those decisions then turns each line into a bar or a problem.
 * KeepInOrder filters the candidate bars against the direction told by the first and last complete
 * rows, and a newest-first file is reversed so the result runs oldest first. ReadPriceTail reuses
 * an earlier reading's decisions for appended lines, and asks for a whole reading when a new row
 * contradicts them. A line counts as complete only when it is terminated, so an unfinished last
 * line may be read provisionally but is never counted as skipped.
 */
#include "data/textfile/pricereader.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "data/bardatetext.h"
#include "data/textfile/pricenumbers.h"
#include "data/textfile/pricetext.h"

namespace {

// Quoted field text is cut to this many bytes, with "..." after it, so that a long field does not
// swamp a problem sentence.
constexpr int kLongestQuoted = 40;
// Lines of other text a header may follow (the title of a bank's export).
constexpr int kPreambleLines = 20;
// The rows whose prices tell how the file writes numbers.
constexpr int kSampledRows = 200;

QString Quoted(std::string_view text) {
    text = TrimField(text);
    QString shown = QString::fromUtf8(
        text.data(), static_cast<qsizetype>(std::min<size_t>(text.size(), kLongestQuoted)));
    if (text.size() > kLongestQuoted) {
        shown += QStringLiteral("...");
    }
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

// Where the rows begin, and how they are laid out.
struct RowsStart {
    TQVPriceLayout layout;
    int layoutLine = 0;
    // offset and firstLine point just past a header, but at the row itself when the layout came
    // from a row, so that row is then read as a bar.
    qint64 offset = 0;
    int firstLine = 0;
    // The end of the last terminated line passed over so far, in bytes and as a line number; the
    // text's start and 0 while there is none.
    qint64 completeBytes = 0;
    int completeLines = 0;
};

// The header among the first lines, or the first line that is a row of a file without one.
std::optional<RowsStart> FindRows(const TQVPriceText& text, QString& problem) {
    TQVLineCursor lines(text.bytes, text.start, 1, text.lineEnd);
    TQVTextLine line;
    RowsStart rows;
    rows.completeBytes = text.start;
    int looked = 0;
    // Blank lines do not count toward kPreambleLines, so any number of them may come between the
    // lines of other text.
    while (looked < kPreambleLines && lines.Next(line)) {
        if (IsBlankLine(line.text, ' ')) {
            if (line.terminated) {
                rows.completeBytes = line.end;
                rows.completeLines = line.number;
            }
            continue;
        }
        ++looked;
        // A line is tried as a header before it is tried as a row; a line that is neither is
        // passed over as preamble.
        if (std::optional<TQVPriceLayout> header = LayoutFromHeader(line.text)) {
            rows.layout = *header;
            rows.offset = line.end;
            rows.firstLine = line.number + 1;
            // Only a header line moves the complete end forward; a first row from a positional
            // layout is left to the row reading, which moves it itself.
            if (line.terminated) {
                rows.completeBytes = line.end;
                rows.completeLines = line.number;
            }
        } else if (std::optional<TQVPriceLayout> positional = LayoutFromRow(line.text)) {
            rows.layout = *positional;
            rows.offset = line.start;
            rows.firstLine = line.number;
        } else {
            if (line.terminated) {
                rows.completeBytes = line.end;
                rows.completeLines = line.number;
            }
            continue;
        }
        rows.layoutLine = line.number;
        return rows;
    }
    // Only blank lines, or none at all, make the text "is empty"; otherwise non-blank lines were
    // looked at and none was a header or a row.
    problem = looked == 0 ? QStringLiteral("is empty")
                          : QStringLiteral("has no header naming Date, Open, High, Low and Close");
    return std::nullopt;
}

// What the rows tell of their numbers and dates.
struct Decisions {
    qint64 rowBytes = 0;  // the length of the sampled rows, on average; 0 without any
    char decimal = '.';
    bool decimalSettled = true;
    TQVDateOrder dateOrder{TQVDateFormat::Iso, TQVDateOrderBy::Shape};
    char dateSeparator = 0;
    bool dateSettled = true;
};

// The shape of a date field, also in this computer's own date format.
std::optional<TQVDateParts> ShapeOf(std::string_view date, std::string_view time) {
    if (std::optional<TQVDateParts> parts = SplitDate(date)) {
        return parts;
    }
    TQVDateReader local(TQVDateFormat::Locale);
    if (!local.Read(date, time)) {
        return std::nullopt;
    }
    TQVDateParts parts;
    parts.shape = TQVDateFormat::Locale;
    return parts;
}

// Decides, from the complete rows, how numbers are written (by the first rows) and dates (by
// the first date's shape; day-first or month-first by every date). An unfinished last row is
// looked at only when there is no other.
Decisions Decide(const TQVPriceText& text, const RowsStart& start) {
    const TQVPriceLayout& layout = start.layout;
    std::vector<std::string_view> prices;
    std::vector<TQVDateParts> yearLast;
    std::optional<TQVDateParts> shape;
    bool shapeFromUnfinished = false;
    int sampled = 0;
    qint64 sampledBytes = 0;
    std::vector<std::string_view> fields;
    TQVLineCursor lines(text.bytes, start.offset, start.firstLine, text.lineEnd);
    TQVTextLine line;
    while (lines.Next(line)) {
        if (IsBlankLine(line.text, layout.separator)) {
            continue;
        }
        // Rows short of fields are passed over here; the full reading reports them.
        SplitFields(line.text, layout.separator, layout.FieldsNeeded(), fields);
        if (static_cast<int>(fields.size()) < layout.FieldsNeeded()) {
            continue;
        }
        const auto at = [&fields](int column) { return fields[static_cast<size_t>(column)]; };
        // An unfinished line is used only for the date shape, and only when no complete line gave
        // one; it also ends the sampling.
        if (!line.terminated) {
            if (!shape) {
                shape = ShapeOf(at(layout.date), layout.time >= 0 ? at(layout.time) : "");
                shapeFromUnfinished = shape.has_value();
            }
            break;
        }
        // Prices of at most kSampledRows complete rows, four per row, go to ChooseNumberStyle, and
        // the lengths of those rows give the average row size.
        if (sampled < kSampledRows) {
            for (const int column : {layout.open, layout.high, layout.low, layout.close}) {
                prices.push_back(at(column));
            }
            ++sampled;
            sampledBytes += line.end - line.start;
        }
        if (!shape) {
            shape = ShapeOf(at(layout.date), layout.time >= 0 ? at(layout.time) : "");
        }
        // Only dates with the first date's shape and separator are gathered for ChooseDateOrder;
        // for any other shape the scan stops as soon as the price sample is full.
        if (shape && shape->shape == TQVDateFormat::DayFirst) {
            const std::optional<TQVDateParts> parts = SplitDate(at(layout.date));
            if (parts && parts->shape == TQVDateFormat::DayFirst &&
                parts->separator == shape->separator) {
                yearLast.push_back(*parts);
            }
        } else if (shape && sampled >= kSampledRows) {
            break;
        }
    }
    Decisions decisions;
    // The average is at least 1, so it can be divided by: 200 rows of 9000 bytes in all give 45.
    decisions.rowBytes = sampled > 0 ? std::max<qint64>(sampledBytes / sampled, 1) : 0;
    const TQVNumberStyle style = ChooseNumberStyle(prices, layout.separator);
    decisions.decimal = style.decimal;
    // With fewer than kSampledRows rows and no price showing the mark, rows appended later could
    // still show it, so the mark is left unsettled.
    decisions.decimalSettled = style.shown || sampled >= kSampledRows;
    decisions.dateSettled = !shapeFromUnfinished;
    // Without any readable date, dateOrder keeps its Iso default.
    if (shape && shape->shape == TQVDateFormat::DayFirst) {
        decisions.dateSeparator = shape->separator;
        decisions.dateOrder = ChooseDateOrder(yearLast, shape->separator);
    } else if (shape) {
        decisions.dateOrder = {shape->shape, TQVDateOrderBy::Shape};
    }
    return decisions;
}

// What one line holds.
enum class RowKind { Bar, Empty, Malformed };

// Reads one row into a bar, or says what is wrong with it.
class RowReader {
  public:
    // layout_ keeps a reference to the reading's layout, so the reading must outlive the reader;
    // the date format's name is built once here for use in problem sentences.
    explicit RowReader(const TQVPriceReading& reading)
        : layout_(reading.layout),
          dates_(reading.dateOrder.format),
          dateName_(DateFormatName(reading.dateOrder.format, reading.dateSeparator)),
          decimal_(reading.decimal),
          needed_(reading.layout.FieldsNeeded()) {}

    // The bar of a row and, in tickVolume, its tick count (0 without a column of them).
    RowKind Read(std::string_view line, PriceBar& bar, double& tickVolume, QString& problem) {
        SplitFields(line, layout_.separator, needed_, fields_);
        if (static_cast<int>(fields_.size()) < needed_) {
            problem = QStringLiteral("it has %1 fields where %2 are needed")
                          .arg(fields_.size())
                          .arg(needed_);
            return RowKind::Malformed;
        }
        const std::string_view date = At(layout_.date);
        const std::string_view time =
            layout_.time >= 0 ? TrimField(At(layout_.time)) : std::string_view();
        // The date is read before the prices, so that a row with no date and no prices can be told
        // apart from a row with a bad date.
        const std::optional<double> when = dates_.Read(date, time);
        if (!when) {
            // A date that cannot be read, in a row whose date and price fields are all empty,
            // makes the row Empty: it is passed over and not counted.
            if (IsEmpty()) {
                return RowKind::Empty;
            }
            problem = Quoted(date) +
                      (time.empty() ? QString() : QStringLiteral(" ") + Quoted(time)) +
                      QStringLiteral(" is not a date written as ") + dateName_;
            return RowKind::Malformed;
        }
        bar = PriceBar{};
        bar.DateTime = *when;
        // Member pointers let the four prices share one parse and one problem sentence; the first
        // price that cannot be read stops the row.
        const struct {
            int column;
            double PriceBar::*field;
        } prices[] = {{layout_.open, &PriceBar::Open},
                      {layout_.high, &PriceBar::High},
                      {layout_.low, &PriceBar::Low},
                      {layout_.close, &PriceBar::Close}};
        for (const auto& price : prices) {
            const std::optional<double> value = ParsePrice(At(price.column), decimal_);
            if (!value) {
                problem = Quoted(At(price.column)) + QStringLiteral(" is not a number");
                return RowKind::Malformed;
            }
            bar.*price.field = *value;
        }
        // The volume is read before the tick count; a column index below 0 means the column is
        // absent, and that value is 0.
        if (!ReadVolume(layout_.volume, bar.Volume, problem) ||
            !ReadVolume(layout_.tickVolume, tickVolume, problem)) {
            return RowKind::Malformed;
        }
        if (!IsBar(bar.Open, bar.High, bar.Low, bar.Close)) {
            problem = NoBar(bar);
            return RowKind::Malformed;
        }
        return RowKind::Bar;
    }

    // The date and time fields of a line, as a problem names them.
    QString DateOf(std::string_view line) {
        // Splits the line again, replacing fields_ from any row read before; it names a row's date
        // after that row was read as a bar.
        SplitFields(line, layout_.separator, needed_, fields_);
        QString shown = Quoted(At(layout_.date));
        if (layout_.time >= 0) {
            shown += QLatin1Char(' ') + Quoted(At(layout_.time));
        }
        return shown;
    }

  private:
    std::string_view At(int column) const { return fields_[static_cast<size_t>(column)]; }

    // No date and no prices: a row of figures beyond the bars, as an exported chart's
    // projections.
    bool IsEmpty() const {
        // Only the date and the four prices must be empty; the time and volume fields may hold
        // anything.
        for (const int column :
             {layout_.date, layout_.open, layout_.high, layout_.low, layout_.close}) {
            if (!TrimField(At(column)).empty()) {
                return false;
            }
        }
        return true;
    }

    bool ReadVolume(int column, double& volume, QString& problem) const {
        // The volume is cleared first, so an absent column gives 0 rather than the value from the
        // row read before.
        volume = 0;
        if (column < 0) {
            return true;
        }
        const std::optional<double> value = ParseVolume(At(column), decimal_);
        if (!value) {
            problem = Quoted(At(column)) + QStringLiteral(" is not a number");
            return false;
        }
        volume = *value;
        return true;
    }

    QString NoBar(const PriceBar& bar) const {
        const auto shown = [this](int column) {
            return QStringLiteral(" (") + QString::fromUtf8(TrimField(At(column))) +
                   QLatin1Char(')');
        };
        // A high below the low is named first. Otherwise the open is blamed when it lies outside
        // low and high, else the close: an open of 10 with low 11 and high 12 gives "its open (10)
        // is not between its low (11) and high (12)".
        if (bar.High < bar.Low) {
            return QStringLiteral("its high") + shown(layout_.high) +
                   QStringLiteral(" is below its low") + shown(layout_.low);
        }
        const bool open = bar.Open < bar.Low || bar.Open > bar.High;
        return (open ? QStringLiteral("its open") + shown(layout_.open)
                     : QStringLiteral("its close") + shown(layout_.close)) +
               QStringLiteral(" is not between its low") + shown(layout_.low) +
               QStringLiteral(" and high") + shown(layout_.high);
    }

    // Bound to the layout of the TQVPriceReading passed to the constructor.
    const TQVPriceLayout& layout_;
    TQVDateReader dates_;
    QString dateName_;
    char decimal_;
    int needed_;
    std::vector<std::string_view> fields_;
};

// The rows that read as bars, before their places in time are checked: each bar with its
// line, where the line starts, and its tick count (when the file has a column of them).
struct Candidates {
    // bars, lines and starts share indices; tickVolumes shares them too when it is filled.
    std::vector<PriceBar> bars;
    std::vector<int> lines;
    std::vector<qint64> starts;
    std::vector<double> tickVolumes;
    bool lastUnfinished = false;  // the last comes from a line with no line end yet

    void Reserve(size_t rows) {
        bars.reserve(rows);
        lines.reserve(rows);
        starts.reserve(rows);
    }
};

QString OutOfOrder(bool repeat, bool forward) {
    // A repeat is named before a wrong direction, since an equal date-time fails in both
    // directions.
    if (repeat) {
        return QStringLiteral(" repeats a date already read");
    }
    return forward ? QStringLiteral(" goes back in time")
                   : QStringLiteral(" goes forward in time in a file that runs back in time");
}

// Keeps each row that comes after the last one kept in the file's direction; the others are
// skipped (an unfinished last line silently).
void KeepInOrder(Candidates& rows, TQVPriceReading& reading, RowReader& reader,
                 const QByteArray& text) {
    const bool forward = reading.forward;
    std::vector<PriceBar>& bars = rows.bars;
    // kept is the write position for compacting bars in place; lines and starts are read at the
    // original index i and are not compacted, so only bars is meaningful afterwards.
    size_t kept = 0;
    for (size_t i = 0; i < bars.size(); ++i) {
        if (kept > 0) {
            const double last = bars[kept - 1].DateTime;
            const double when = bars[i].DateTime;
            // Equal times fail in either direction: running forward with the last kept time at 5,
            // a row at 5 or 4 is dropped.
            if (forward ? when <= last : when >= last) {
                // Only the very last candidate can come from an unfinished line; dropping it
                // clears lastUnfinished, so the reading is not marked provisional because of a bar
                // it does not hold.
                const bool unfinished = rows.lastUnfinished && i + 1 == bars.size();
                if (!unfinished) {
                    // The line is read again from its start only when Add calls the lambda, that
                    // is when this is the first skipped row.
                    reading.skipped.Add(rows.lines[i], [&] {
                        TQVLineCursor cursor(text, rows.starts[i], rows.lines[i], reading.lineEnd);
                        TQVTextLine line;
                        cursor.Next(line);
                        return reader.DateOf(line.text) + OutOfOrder(when == last, forward);
                    });
                } else {
                    rows.lastUnfinished = false;
                }
                continue;
            }
        }
        bars[kept++] = bars[i];
    }
    bars.resize(kept);
}

}  // namespace

void TQVSkippedRows::Add(const TQVSkippedRows& other) {
    // An empty set changes nothing; otherwise the counts add up, and the problem of the earlier
    // first line is kept.
    if (other.count == 0) {
        return;
    }
    const int before = count;
    count += other.count;
    if (before == 0 || other.firstLine < firstLine) {
        firstLine = other.firstLine;
        firstProblem = other.firstProblem;
    }
}

bool TQVPriceReading::Followable() const {
    // Date orders decided by anything but Shape or Value leave the reading unfollowable, as does a
    // header or first row whose line is not yet complete.
    const bool dateFinal =
        dateOrder.by == TQVDateOrderBy::Shape || dateOrder.by == TQVDateOrderBy::Value;
    return problem.isEmpty() && asWritten && forward && dateFinal && dateSettled &&
           decimalSettled && completeLines >= layoutLine;
}

TQVPriceReading ReadPriceText(const QByteArray& raw) {
    TQVPriceReading reading;
    const TQVPriceText text = DecodePriceText(raw);
    reading.lineEnd = text.lineEnd;
    reading.asWritten = text.asWritten;
    // When no rows start is found, the reading holds only the problem, the line end and asWritten.
    const std::optional<RowsStart> start = FindRows(text, reading.problem);
    if (!start) {
        return reading;
    }
    reading.layout = start->layout;
    reading.layoutLine = start->layoutLine;
    reading.completeBytes = start->completeBytes;
    reading.completeLines = start->completeLines;
    const Decisions decisions = Decide(text, *start);
    reading.dateOrder = decisions.dateOrder;
    reading.dateSeparator = decisions.dateSeparator;
    reading.dateSettled = decisions.dateSettled;
    reading.decimal = decisions.decimal;
    reading.decimalSettled = decisions.decimalSettled;

    RowReader reader(reading);
    Candidates rows;
    // Space is reserved from the average sampled row size: 90000 bytes of rows at 45 bytes per row
    // reserve 2000.
    if (decisions.rowBytes > 0) {
        rows.Reserve(static_cast<size_t>((text.bytes.size() - start->offset) / decisions.rowBytes));
    }
    bool anyVolume = false;
    TQVLineCursor lines(text.bytes, start->offset, start->firstLine, text.lineEnd);
    TQVTextLine line;
    PriceBar bar;
    double tickVolume = 0;
    QString problem;
    while (lines.Next(line)) {
        if (line.terminated) {
            // The complete end advances on every terminated line, including blank and skipped
            // ones.
            reading.completeBytes = line.end;
            reading.completeLines = line.number;
        }
        if (IsBlankLine(line.text, reading.layout.separator)) {
            continue;
        }
        switch (reader.Read(line.text, bar, tickVolume, problem)) {
            case RowKind::Bar:
                rows.bars.push_back(bar);
                rows.lines.push_back(line.number);
                rows.starts.push_back(line.start);
                if (reading.layout.tickVolume >= 0) {
                    rows.tickVolumes.push_back(tickVolume);
                }
                // lastUnfinished ends up telling whether the last bar came from a line with no
                // line end.
                rows.lastUnfinished = !line.terminated;
                // The volume of an unfinished line does not count as a traded volume.
                anyVolume = anyVolume || (line.terminated && bar.Volume != 0);
                break;
            case RowKind::Malformed:
                // A malformed line with no line end is not counted as skipped.
                if (line.terminated) {
                    reading.skipped.Add(line.number, [&problem] { return problem; });
                }
                break;
            case RowKind::Empty:
                break;
        }
    }
    // A volume column of zeros beside tick counts (currencies have no traded volume).
    reading.tickVolume = reading.layout.tickVolume >= 0 && !anyVolume;
    // tickVolumes holds one value per bar here, since it is filled whenever there is a tick
    // column, which reading.tickVolume also requires.
    if (reading.tickVolume) {
        for (size_t i = 0; i < rows.bars.size(); ++i) {
            rows.bars[i].Volume = rows.tickVolumes[i];
        }
    }
    // Newest-first files are common: the first and last complete rows tell the direction.
    const size_t complete = rows.bars.size() - (rows.lastUnfinished ? 1 : 0);
    // An unfinished last bar is left out: a first bar at 100 and a last complete bar at 90 give a
    // newest-first file, and no complete bar counts as forward.
    reading.forward =
        complete == 0 || rows.bars[complete - 1].DateTime >= rows.bars.front().DateTime;
    // The order is checked before reversing, while the bars are still in file order.
    KeepInOrder(rows, reading, reader, text.bytes);
    // Only a forward file can be provisional, because in a newest-first file the last line holds
    // the oldest bar, not the newest.
    reading.provisional = reading.forward && rows.lastUnfinished;
    reading.bars = std::move(rows.bars);
    if (!reading.forward) {
        // Reversal makes a newest-first file run oldest first, as bars promises.
        std::reverse(reading.bars.begin(), reading.bars.end());
    }
    if (reading.bars.empty()) {
        // With no bars at all, the problem names the first skipped row when there is one.
        reading.problem = reading.skipped.count == 0
                              ? QStringLiteral("holds no price rows")
                              : QStringLiteral("has no row that can be read (line %1: %2)")
                                    .arg(reading.skipped.firstLine)
                                    .arg(reading.skipped.firstProblem);
    }
    return reading;
}

QString ProblemAtStart(const QByteArray& start) {
    QString problem;
    // Only FindRows runs, so this can report only an empty start or one with no header or row.
    FindRows(DecodePriceText(start), problem);
    return problem;
}

TQVPriceTail ReadPriceTail(const QByteArray& tail, const TQVPriceReading& earlier, int firstLine,
                           double newest) {
    TQVPriceTail read;
    // The reader uses the earlier reading's layout, date format and decimal mark unchanged.
    RowReader reader(earlier);
    TQVLineCursor lines(tail, 0, firstLine, earlier.lineEnd);
    TQVTextLine line;
    PriceBar bar;
    double tickVolume = 0;
    QString problem;
    while (lines.Next(line)) {
        if (line.terminated) {
            read.completeBytes = line.end;
            read.completeLines = line.number - firstLine + 1;
        }
        if (IsBlankLine(line.text, earlier.layout.separator)) {
            continue;
        }
        const RowKind kind = reader.Read(line.text, bar, tickVolume, problem);
        if (kind == RowKind::Malformed && line.terminated) {
            read.skipped.Add(line.number, [&problem] { return problem; });
        }
        if (kind != RowKind::Bar) {
            continue;
        }
        if (earlier.tickVolume) {
            // Tick counts stand in for volume only while the volume column stays zero; a nonzero
            // volume on a complete line ends this reading.
            if (bar.Volume != 0 && line.terminated) {
                read.needsWholeReading = true;
                return read;
            }
            bar.Volume = tickVolume;
        }
        // An older row on a complete line ends this reading; an equal one is skipped as a repeat;
        // an older or equal unfinished line is passed over silently.
        if (bar.DateTime < newest && line.terminated) {
            read.needsWholeReading = true;
            return read;
        }
        if (bar.DateTime <= newest) {
            if (line.terminated) {
                read.skipped.Add(line.number,
                                 [&] { return reader.DateOf(line.text) + OutOfOrder(true, true); });
            }
            continue;
        }
        // newest moves forward with each kept bar, so every bar comes after the one before.
        newest = bar.DateTime;
        read.bars.push_back(bar);
        // provisional follows the last bar kept, so a later complete bar clears it.
        read.provisional = !line.terminated;
    }
    return read;
}
