/*
 * Parses a history CSV body held in memory into views of its lines, then turns the current line
 * into NAME=value records and price bars. OpenText keeps the text in its own member and stores
 * views into it, so records_ stay valid only until Close or the next OpenText. First, Next or
 * MoveTo must set a current record before Record or Value return anything. HistoryRecordToBar
 * reads one record through the reader, and JoinCalendarBars then folds daily bars into week or
 * month bars in place.
 */
#include "data/sharenet/snhistorycsv.h"

#include <QLocale>

#include <cmath>

#include "data/sharenet/snfeedtime.h"

namespace {

QByteArrayView WithoutLineEnd(QByteArrayView line) {
    // Drops one carriage return before the split '\n', so CRLF text splits the same as LF text.
    return line.endsWith('\r') ? line.chopped(1) : line;
}

bool IsBlank(QByteArrayView line) {
    return line.trimmed().isEmpty();
}

// Uses the C locale, so '.' is the decimal point whatever the user's locale; infinities and NaN
// are refused as well as unparsable text, and error quotes the text as it came.
bool ReadNumber(const QString& text, double& value, QString& error) {
    bool ok = false;
    value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value)) {
        error = QStringLiteral("'%1' is not a valid floating point value").arg(text);
        return false;
    }
    return true;
}

QDate PeriodStart(const QDate& date, QChar kind) {
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Thursday (4) moves back 3 days to its
    // Monday; any other kind gives the first of the month.
    return kind == kIntervalWeekly ? date.addDays(1 - date.dayOfWeek())
                                   : QDate(date.year(), date.month(), 1);
}

}  // namespace

void TQVHistoryCsv::OpenText(const QByteArray& text, int skipLines) {
    // Resetting first clears the cursor and the ended flag, so a reader can be reopened on new
    // text.
    Close();
    text_ = text;
    QByteArrayView rest(text_);
    int skipped = 0;
    bool header = true;
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf('\n');
        // A last line without '\n' runs to the end of the text; rest then becomes empty and the
        // loop ends.
        const QByteArrayView line = WithoutLineEnd(end < 0 ? rest : rest.first(end));
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        // Skipped lines include blank ones; the first line after them is the header even when
        // blank, and a blank header yields one empty column name.
        if (skipped < skipLines) {
            ++skipped;
        } else if (header) {
            columns_ = SplitValues(line);
            header = false;
        } else if (!IsBlank(line)) {
            records_.push_back(line);
            // Only the last kept record's value survives: with "A\nx,1" it ends false, with
            // "A\nx,1\n" true.
            lastRecordEnded_ = end >= 0;
        }
    }
}

void TQVHistoryCsv::Close() {
    columns_.clear();
    records_.clear();
    text_.clear();
    current_ = -1;
    lastRecordEnded_ = true;
}

bool TQVHistoryCsv::First() {
    // An empty file leaves current_ at -1, so Next then fails and Record returns an empty record.
    current_ = records_.empty() ? -1 : 0;
    return current_ == 0;
}

bool TQVHistoryCsv::Next() {
    // Next does not start a walk: First or MoveTo must come before it.
    if (current_ < 0 || current_ + 1 >= RecordCount()) {
        return false;
    }
    ++current_;
    return true;
}

bool TQVHistoryCsv::MoveTo(qsizetype position) {
    if (position < 0 || position >= RecordCount()) {
        return false;
    }
    current_ = position;
    return true;
}

QStringList TQVHistoryCsv::SplitValues(QByteArrayView line) {
    QStringList values;
    qsizetype i = 0;
    const qsizetype size = line.size();
    // The extra pass at i == size gives a trailing comma a final empty value: "a," gives "a" and
    // "", and an empty line gives one empty value.
    while (i <= size) {
        QByteArray value;
        if (i < size && line[i] == '"') {
            // Quoted: up to the closing quote, a doubled quote standing for one.
            for (++i; i < size; ++i) {
                if (line[i] == '"') {
                    if (i + 1 < size && line[i + 1] == '"') {
                        value += '"';
                        ++i;
                    } else {
                        // Steps past the closing quote; a quote that never closes keeps everything
                        // to the end of the line.
                        ++i;
                        break;
                    }
                } else {
                    value += line[i];
                }
            }
        } else {
            // A space ends an unquoted value and the rest up to the comma is skipped below, so "a
            // b,c" gives "a" and "c".
            while (i < size && line[i] != ',' && line[i] != ' ') {
                value += line[i++];
            }
        }
        values.append(QString::fromUtf8(value));
        // Whatever follows the value up to the next comma is not part of it.
        while (i < size && line[i] != ',') {
            ++i;
        }
        // Steps over the comma; at the end of the line it pushes i past size and ends the loop.
        ++i;
    }
    return values;
}

TQVUpdateRecord TQVHistoryCsv::Record() const {
    TQVUpdateRecord record;
    if (current_ < 0) {
        return record;
    }
    // The line is split afresh on every call; values.value(i) gives an empty string for a missing
    // column, and values beyond the column count are ignored.
    const QStringList values = SplitValues(records_[static_cast<size_t>(current_)]);
    for (qsizetype i = 0; i < columns_.size(); ++i) {
        record.append(columns_[i] + QLatin1Char('=') + values.value(i));
    }
    return record;
}

QString TQVHistoryCsv::Value(QLatin1String name) const {
    return RecordValue(Record(), name);
}

bool HistoryRecordToBar(const TQVHistoryCsv& reader, bool convert, PriceBar& bar, QString& error,
                        bool& numberError) {
    numberError = false;
    const TQVUpdateRecord record = reader.Record();
    const QString date = RecordValue(record, QLatin1String("H3:DATE"));
    const QString time = RecordValue(record, QLatin1String("TIME"));
    const std::optional<double> dateTime = ParseFeedDateTime(date, time, convert);
    if (!dateTime) {
        error = QStringLiteral("'%1 %2' is not a valid date and time").arg(date, time);
        return false;
    }
    bar = PriceBar{};
    bar.DateTime = *dateTime;
    // Read in this order, so the first column that fails stops the rest and only its text reaches
    // error; the bar is then left partly filled.
    const std::pair<const char*, double*> numbers[] = {
        {"OPEN", &bar.Open},   {"HIGH", &bar.High},     {"LOW", &bar.Low},
        {"CLOSE", &bar.Close}, {"VOLUME", &bar.Volume},
    };
    for (const auto& [name, target] : numbers) {
        if (!ReadNumber(RecordValue(record, QLatin1String(name)), *target, error)) {
            numberError = true;
            return false;
        }
    }
    return true;
}

// Merges only a bar whose period equals that of the bar joined last, so bars must be in time
// order; a period that recurs later starts a new bar.
void JoinCalendarBars(std::vector<PriceBar>& bars, QChar kind) {
    if (kind != kIntervalWeekly && kind != kIntervalMonthly) {
        return;
    }
    std::vector<PriceBar> joined;
    QDate joinedPeriod;
    for (const PriceBar& bar : bars) {
        const QDate period = PeriodStart(BarDate(bar.DateTime), kind);
        if (!joined.empty() && period == joinedPeriod) {
            JoinBar(joined.back(), bar);
            continue;
        }
        PriceBar first = bar;
        // The joined bar starts as a copy of its period's first bar, restamped at midnight of the
        // period start; later bars of the period are passed to JoinBar with it.
        first.DateTime = EncodeDateTime(period.year(), period.month(), period.day(), 0, 0, 0);
        joined.push_back(first);
        joinedPeriod = period;
    }
    // Other kinds returned early and leave bars untouched.
    bars = std::move(joined);
}
