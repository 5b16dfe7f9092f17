/*
 * Finds where the date, time, prices and volume sit in the rows of a delimited price file, either
 * from a header line or from the shape of one row. Header fields are reduced to bare lower-case
 * letters and looked up in a multilingual table, where ranks let a firm name such as "Close"
 * outrank a loose one such as "Price". A headerless row is tried against the few positional
 * layouts its field count allows, and a layout is kept only when the row reads under it as a date
 * and a valid bar. Both entry points try tab, semicolon and comma in that order and stop at the
 * first that works.
 */
#include "data/textfile/pricecolumns.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <utility>
#include <vector>

#include "data/textfile/pricedates.h"
#include "data/textfile/pricenumbers.h"
#include "data/textfile/pricetext.h"

namespace {

// The order matters: "2024-03-15;1,5;1,7;1,4;1,6" contains both ';' and ',', and ';' is tried
// first, so the commas stay inside the prices as decimal marks.
constexpr char kSeparators[] = {'\t', ';', ','};

// The column a header name stands for, and how firmly: a name of rank 1 ("Price" for the
// close) counts only where no name of rank 0 names the column.
enum class Column { Date, Time, Open, High, Low, Close, Volume, TickVolume };
struct Naming {
    Column column;
    int rank;
};

// Names as the header writes them in English, German, French, Spanish, Italian and Dutch,
// reduced to their lower-case letters without accents.
const QHash<QString, Naming>& Names() {
    // The table is built once, on first use. Its keys have the form Letters produces, so a header
    // field matches whatever its case, accents, brackets, dots or blanks.
    static const QHash<QString, Naming> names = [] {
        QHash<QString, Naming> table;
        const auto add = [&table](Column column, int rank, std::initializer_list<const char*> all) {
            for (const char* name : all) {
                table.insert(QLatin1String(name), {column, rank});
            }
        };
        add(Column::Date, 0, {"date", "datetime", "datum", "fecha", "data", "timestamp"});
        add(Column::Time, 0, {"time", "zeit", "uhrzeit", "heure", "hora", "ora", "tijd"});
        add(Column::Open, 0,
            {"open", "opening", "eroffnung", "eroffn", "eroffnungskurs", "erster", "ouverture",
             "ouv", "apertura", "openingskoers"});
        add(Column::High, 0,
            {"high", "hoch", "hochst", "hochstkurs", "tageshoch", "haut", "plushaut", "max",
             "maximum", "maximo", "massimo", "alto", "hoog", "hoogste"});
        add(Column::Low, 0,
            {"low", "tief", "tiefst", "tiefstkurs", "tagestief", "bas", "plusbas", "min", "minimum",
             "minimo", "bajo", "basso", "laag", "laagste"});
        add(Column::Close, 0,
            {"close", "closing", "closelast", "schluss", "schlusskurs", "cloture", "cierre",
             "chiusura", "slot", "slotkoers", "sluiting"});
        // In HeaderWith a rank-0 close name replaces these whichever of the two comes first in the
        // line.
        add(Column::Close, 1,
            {"price", "last", "letzter", "zuletzt", "kurs", "dernier", "ultimo", "laatste",
             "prix"});
        add(Column::Volume, 0,
            {"volume", "vol", "volumen", "volumi", "volumes", "stuck", "stucke"});
        add(Column::Volume, 1, {"umsatz"});
        add(Column::TickVolume, 0, {"tickvol", "tickvolume", "ticks"});
        return table;
    }();
    return names;
}

// "<DATE>", "Adj. Close", "Eröffnung" and "Vol." as "date", "adjclose", "eroffnung", "vol".
QString Letters(std::string_view field) {
    // "ß" has no decomposition, so it is spelled out first. Form D then splits each accented
    // letter into its base letter and a combining mark, and the marks fail isLetter, so "ö" leaves
    // "o".
    const QString decomposed = QString::fromUtf8(TrimField(field))
                                   .replace(QChar(0x00DF), QLatin1String("ss"))
                                   .normalized(QString::NormalizationForm_D);
    QString letters;
    for (const QChar c : decomposed) {
        if (c.isLetter()) {
            letters.append(c.toLower());
        }
    }
    return letters;
}

int* SlotOf(TQVPriceLayout& layout, Column column) {
    switch (column) {
        case Column::Date:
            return &layout.date;
        case Column::Time:
            return &layout.time;
        case Column::Open:
            return &layout.open;
        case Column::High:
            return &layout.high;
        case Column::Low:
            return &layout.low;
        case Column::Close:
            return &layout.close;
        case Column::Volume:
            return &layout.volume;
        case Column::TickVolume:
            break;
    }
    return &layout.tickVolume;
}

std::optional<TQVPriceLayout> HeaderWith(std::string_view line, char separator) {
    std::vector<std::string_view> fields;
    SplitFields(line, separator, -1, fields);
    TQVPriceLayout layout;
    layout.separator = separator;
    // Holds the rank of the name that last set each column. With "Price" then "Close", close moves
    // to the "Close" field; with "Close" then "Price", it stays where it is.
    QHash<Column, int> ranks;
    for (size_t index = 0; index < fields.size(); ++index) {
        const auto named = Names().constFind(Letters(fields[index]));
        if (named == Names().constEnd()) {
            continue;
        }
        const Naming naming = *named;
        int* slot = SlotOf(layout, naming.column);
        const auto held = ranks.constFind(naming.column);
        if (held != ranks.constEnd()) {
            // A column named twice alike makes the header unreadable.
            if (*held == naming.rank) {
                return std::nullopt;
            }
            if (*held < naming.rank) {
                continue;
            }
        }
        *slot = static_cast<int>(index);
        ranks.insert(naming.column, naming.rank);
    }
    if (layout.date < 0 && layout.time >= 0) {
        // The column is moved rather than copied, so one field is never read as both date and
        // time.
        layout.date = std::exchange(layout.time, -1);
    }
    if (layout.volume < 0) {
        // Without a volume, the tick-volume column takes its place and tickVolume becomes -1. When
        // both are named, both stay as found.
        layout.volume = std::exchange(layout.tickVolume, -1);
    }
    // Time and volume are optional. Any other missing column fails this separator, and
    // LayoutFromHeader then tries the next one.
    if (layout.date < 0 || layout.open < 0 || layout.high < 0 || layout.low < 0 ||
        layout.close < 0) {
        return std::nullopt;
    }
    return layout;
}

// Whether the fields of a row fit a layout by position.
bool RowFits(const std::vector<std::string_view>& fields, const TQVPriceLayout& layout) {
    // The layouts tested here come from PositionalLayouts, which picks them by fields.size(). Time
    // and volume are read only when they are not -1.
    const auto at = [&fields](int column) { return fields[static_cast<size_t>(column)]; };
    const std::optional<TQVDateParts> date = SplitDate(at(layout.date));
    if (!date || date->shape == TQVDateFormat::UnixTime) {
        return false;
    }
    // With a separate time column, the date field must hold the date alone and the time field must
    // read as a time of day.
    if (layout.time >= 0 && (!date->rest.empty() || !SecondsOfDay(at(layout.time)))) {
        return false;
    }
    const std::vector<std::string_view> prices = {at(layout.open), at(layout.high), at(layout.low),
                                                  at(layout.close)};
    // One decimal mark, chosen by ChooseNumberStyle from the four prices and the separator, is
    // used for every price and for the volume.
    const char decimal = ChooseNumberStyle(prices, layout.separator).decimal;
    std::vector<double> values;
    for (const std::string_view price : prices) {
        const std::optional<double> value = ParsePrice(price, decimal);
        if (!value) {
            return false;
        }
        values.push_back(*value);
    }
    return IsBar(values[0], values[1], values[2], values[3]) &&
           (layout.volume < 0 || ParseVolume(at(layout.volume), decimal));
}

// date, [time], open, high, low, close, [volume] for a row of count fields; a time column is
// taken where the second field has the form of one ("09:30"), or the row reads only so.
std::vector<TQVPriceLayout> PositionalLayouts(const std::vector<std::string_view>& fields,
                                              char separator) {
    // Places the date at column 0 and moves each price one column right when a time column is
    // present. header is false because positions, not names, placed the columns.
    const auto layout = [separator](bool time, bool volume) {
        TQVPriceLayout found;
        found.separator = separator;
        found.header = false;
        found.date = 0;
        const int shift = time ? 1 : 0;
        found.time = time ? 1 : -1;
        found.open = 1 + shift;
        found.high = 2 + shift;
        found.low = 3 + shift;
        found.close = 4 + shift;
        found.volume = volume ? 5 + shift : -1;
        return found;
    };
    switch (fields.size()) {
        case 5:
            return {layout(false, false)};
        case 6:
            // Six fields are ambiguous. A ':' in the second field settles on a time column.
            // Otherwise both readings are returned, volume first, and LayoutFromRow keeps the
            // first one the row fits. "20240315,930,1.2,1.3,1.1,1.25" fails the volume reading,
            // whose high 1.2 lies below its low 1.3, and is read with 930 as the time.
            if (TrimField(fields[1]).find(':') != std::string_view::npos) {
                return {layout(true, false)};
            }
            return {layout(false, true), layout(true, false)};
        case 7:
            return {layout(true, true)};
        default:
            return {};
    }
}

}  // namespace

int TQVPriceLayout::FieldsNeeded() const {
    // Gives the largest column index plus one, since columns count from 0. Date 0 and time 1
    // through volume 6 need 7 fields; a layout with every column -1 gives 0.
    return std::max({date, time, open, high, low, close, volume, tickVolume}) + 1;
}

bool IsBar(double open, double high, double low, double close) {
    // Equal values pass, so a flat bar with all four prices the same counts as a bar.
    return high >= low && open >= low && open <= high && close >= low && close <= high;
}

std::optional<TQVPriceLayout> LayoutFromHeader(std::string_view line) {
    // A separator absent from the line is skipped. Among the others, the first whose split yields
    // a full layout wins.
    for (const char separator : kSeparators) {
        if (line.find(separator) == std::string_view::npos) {
            continue;
        }
        if (std::optional<TQVPriceLayout> layout = HeaderWith(line, separator)) {
            return layout;
        }
    }
    return std::nullopt;
}

std::optional<TQVPriceLayout> LayoutFromRow(std::string_view line) {
    std::vector<std::string_view> fields;
    for (const char separator : kSeparators) {
        if (line.find(separator) == std::string_view::npos) {
            continue;
        }
        // The row is split on each separator it contains, in kSeparators order, and the first
        // positional layout the row fits is returned. A row fitting nothing under ';' still gets
        // its chance under ','.
        SplitFields(line, separator, -1, fields);
        for (const TQVPriceLayout& layout : PositionalLayouts(fields, separator)) {
            if (RowFits(fields, layout)) {
                return layout;
            }
        }
    }
    return std::nullopt;
}
