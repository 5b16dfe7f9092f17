/*
 * Writes a fixed set of sample price files, each holding one instrument's history from the
 * synthetic market in the layout of a different export format. Files() describes each file: its
 * path under the folder, its symbol, its bar kind, its header and a row formatter.
 * WriteSamplePriceFiles builds each file's bars with a MarketModel of the given seed ending at
 * endMinute. It formats the rows oldest first, each with the bar before, reverses them for
 * newest-first files, adds the header and writes the text atomically. It stops at the first file
 * it cannot write and returns the paths written until then.
 */
#include "pricefiles/samplepricefiles.h"

#include <QByteArrayList>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "base/atomicfile.h"
#include "marketmodel.h"

namespace {

// Bars per file: 1500 daily bars, or 2000 five-minute bars for the intraday files.
constexpr int kDailyBars = 1500;
constexpr int kFiveMinuteBars = 2000;

// South African time is two hours ahead of UTC all year.
constexpr int64_t kSastSecondsAheadOfUtc = 7200;

// How one file writes its header (none when empty) and each of its rows; the row before is
// given for a change in percent.
struct SampleFile {
    // Relative to the folder given to WriteSamplePriceFiles; its directory is made when missing.
    const char* path;
    // Looked up with FindSymbol, which ignores case.
    const char* symbol;
    market::BarKind kind;
    QByteArray header;
    // Gets the instrument, the bar and the bar before it; for the oldest bar, the bar before is
    // the bar itself.
    std::function<QByteArray(const market::Instrument&, const market::Bar&, const market::Bar&)>
        row;
    // Rows are still formatted oldest first and only then reversed, so each row's bar before stays
    // the earlier bar.
    bool newestFirst = false;
};

QByteArray Two(int value) {
    // Pads to two digits: 7 gives "07".
    return QByteArray::number(value).rightJustified(2, '0');
}

QByteArray Price(const market::Instrument& instrument, double value) {
    // Fixed notation with the instrument's decimals, so a JSE share's cents print as whole
    // numbers.
    return QByteArray::number(value, 'f', instrument.decimals);
}

QByteArray Volume(double value) {
    // Rounded to the nearest whole number.
    return QByteArray::number(std::llround(value));
}

// Open, high, low and close joined by a separator.
QByteArray Prices(const market::Instrument& instrument, const market::Bar& bar, char separator) {
    return Price(instrument, bar.open) + separator + Price(instrument, bar.high) + separator +
           Price(instrument, bar.low) + separator + Price(instrument, bar.close);
}

// "62,100.00" in quotes, as history sites write prices.
QByteArray QuotedPrice(const market::Instrument& instrument, double value) {
    // English grouping with at least two decimals, so a share at 62100 cents prints as "62,100.00"
    // in quotes.
    return '"' +
           QLocale(QLocale::English).toString(value, 'f', qMax(instrument.decimals, 2)).toLatin1() +
           '"';
}

// "1.23M", "45.60K": volumes shortened as history sites write them.
QByteArray ShortVolume(double value) {
    // Two decimals with M from a million and K from a thousand, otherwise the rounded number: 999
    // stays "999" and 45600 gives "45.60K".
    if (value >= 1e6) {
        return QByteArray::number(value / 1e6, 'f', 2) + 'M';
    }
    return value >= 1e3 ? QByteArray::number(value / 1e3, 'f', 2) + 'K'
                        : QByteArray::number(std::llround(value));
}

// "1.234,50": a German spreadsheet's number.
QByteArray GermanNumber(double value, int decimals) {
    // German locale with a point between thousands and a decimal comma: 1234.5 at two decimals
    // gives "1.234,50".
    return QLocale(QLocale::German).toString(value, 'f', decimals).toLatin1();
}

// One entry per file; the formatters differ in date, time, separator and number layout.
std::vector<SampleFile> Files() {
    using market::Bar;
    using market::BarKind;
    using market::CivilFromSastMinute;
    using market::Instrument;
    return {
        {"Daily/ALX.csv", "ALX", BarKind::Daily, "Date,Open,High,Low,Close,Adj Close,Volume",
         [](const Instrument& instrument, const Bar& bar, const Bar&) {
             // The bar's start as a calendar date in SAST; daily bars start at 00:00. The close is
             // written again as the adjusted close.
             const market::CivilTime t = CivilFromSastMinute(bar.startMinute);
             return QByteArray::number(t.year) + '-' + Two(t.month) + '-' + Two(t.day) + ',' +
                    Prices(instrument, bar, ',') + ',' + Price(instrument, bar.close) + ',' +
                    Volume(bar.volume);
         }},
        {"Daily/NMB.csv", "NMB", BarKind::Daily, "Date;Open;High;Low;Close;Volume",
         [](const Instrument& instrument, const Bar& bar, const Bar&) {
             const market::CivilTime t = CivilFromSastMinute(bar.startMinute);
             // Day first, then month.
             return Two(t.day) + '/' + Two(t.month) + '/' + QByteArray::number(t.year) + ';' +
                    Prices(instrument, bar, ';') + ';' + Volume(bar.volume);
         }},
        {"Daily/XAUUSD.txt", "XAUUSD", BarKind::Daily,
         "<TICKER>,<PER>,<DATE>,<TIME>,<OPEN>,<HIGH>,<LOW>,<CLOSE>,<VOL>",
         [](const Instrument& instrument, const Bar& bar, const Bar&) {
             const market::CivilTime t = CivilFromSastMinute(bar.startMinute);
             // Daily rows carry D as the period and a time of 000000.
             return QByteArray("XAUUSD,D,") + QByteArray::number(t.year) + Two(t.month) +
                    Two(t.day) + ",000000," + Prices(instrument, bar, ',') + ',' +
                    Volume(bar.volume);
         }},
        {"Intraday/EURUSD.csv", "EURUSD", BarKind::Minutes,
         "<TICKER>,<PER>,<DATE>,<TIME>,<OPEN>,<HIGH>,<LOW>,<CLOSE>,<VOL>",
         [](const Instrument& instrument, const Bar& bar, const Bar&) {
             const market::CivilTime t = CivilFromSastMinute(bar.startMinute);
             // 5 is the bar length in minutes, matching the length WriteSamplePriceFiles asks for.
             return QByteArray("EURUSD,5,") + QByteArray::number(t.year) + Two(t.month) +
                    Two(t.day) + ',' + Two(t.hour) + Two(t.minute) + "00," +
                    Prices(instrument, bar, ',') + ',' + Volume(bar.volume);
         }},
        {"Intraday/KRT.tsv", "KRT", BarKind::Minutes, "Date\tTime\tOpen\tHigh\tLow\tClose\tVolume",
         [](const Instrument& instrument, const Bar& bar, const Bar&) {
             const market::CivilTime t = CivilFromSastMinute(bar.startMinute);
             return QByteArray::number(t.year) + '.' + Two(t.month) + '.' + Two(t.day) + '\t' +
                    Two(t.hour) + ':' + Two(t.minute) + '\t' + Prices(instrument, bar, '\t') +
                    '\t' + Volume(bar.volume);
         }},
        {"Intraday/USDZAR.csv", "USDZAR", BarKind::Minutes, "Date,Time,Open,High,Low,Close,Volume",
         [](const Instrument& instrument, const Bar& bar, const Bar&) {
             const market::CivilTime t = CivilFromSastMinute(bar.startMinute);
             // Month first; the seconds are 00, as bars start on whole minutes.
             return Two(t.month) + '/' + Two(t.day) + '/' + QByteArray::number(t.year) + ',' +
                    Two(t.hour) + ':' + Two(t.minute) + ':' + Two(t.second) + ',' +
                    Prices(instrument, bar, ',') + ',' + Volume(bar.volume);
         }},
        // A history site's download: quoted, newest first, month names, suffixed volumes.
        {"Daily/VLD.csv", "VLD", BarKind::Daily,
         "\"Date\",\"Price\",\"Open\",\"High\",\"Low\",\"Vol.\",\"Change %\"",
         [](const Instrument& instrument, const Bar& bar, const Bar& before) {
             const market::CivilTime t = CivilFromSastMinute(bar.startMinute);
             // Percent change against the bar before; it is 0 when that close is not positive, and
             // 0 for the oldest bar, which is compared with itself. A close of 62100 after 60000
             // gives 3.50.
             const double change = before.close > 0 ? (bar.close / before.close - 1) * 100 : 0;
             return "\"" + QLocale::c().monthName(t.month, QLocale::ShortFormat).toLatin1() + ' ' +
                    Two(t.day) + ", " + QByteArray::number(t.year) + "\"," +
                    QuotedPrice(instrument, bar.close) + ',' + QuotedPrice(instrument, bar.open) +
                    ',' + QuotedPrice(instrument, bar.high) + ',' +
                    QuotedPrice(instrument, bar.low) + ",\"" + ShortVolume(bar.volume) + "\",\"" +
                    QByteArray::number(change, 'f', 2) + "%\"";
         },
         true},
        // A German bank's spreadsheet: semicolons, decimal commas, points between thousands.
        {"Daily/PRL.csv", "PRL", BarKind::Daily,
         "Datum;Er\xC3\xB6"
         "ffnung;Hoch;Tief;Schluss;Volumen",
         [](const Instrument& instrument, const Bar& bar, const Bar&) {
             const market::CivilTime t = CivilFromSastMinute(bar.startMinute);
             // At least two decimals, so a JSE share's cents print with ",00".
             const int decimals = qMax(instrument.decimals, 2);
             return Two(t.day) + '.' + Two(t.month) + '.' + QByteArray::number(t.year) + ';' +
                    GermanNumber(bar.open, decimals) + ';' + GermanNumber(bar.high, decimals) +
                    ';' + GermanNumber(bar.low, decimals) + ';' +
                    GermanNumber(bar.close, decimals) + ';' + GermanNumber(bar.volume, 0);
         }},
        // A trading platform's history export, without a header.
        {"Intraday/GBPUSD.csv", "GBPUSD", BarKind::Minutes, "",
         [](const Instrument& instrument, const Bar& bar, const Bar&) {
             const market::CivilTime t = CivilFromSastMinute(bar.startMinute);
             return QByteArray::number(t.year) + '.' + Two(t.month) + '.' + Two(t.day) + ',' +
                    Two(t.hour) + ':' + Two(t.minute) + ',' + Prices(instrument, bar, ',') + ',' +
                    Volume(bar.volume);
         }},
        // The next version of that platform: tabs, tick counts, no real volume for currencies.
        {"Intraday/USDJPY.csv", "USDJPY", BarKind::Minutes,
         "<DATE>\t<TIME>\t<OPEN>\t<HIGH>\t<LOW>\t<CLOSE>\t<TICKVOL>\t<VOL>\t<SPREAD>",
         [](const Instrument& instrument, const Bar& bar, const Bar&) {
             const market::CivilTime t = CivilFromSastMinute(bar.startMinute);
             // The volume is followed by a zero real volume and a spread of 3, the same on every
             // row.
             return QByteArray::number(t.year) + '.' + Two(t.month) + '.' + Two(t.day) + '\t' +
                    Two(t.hour) + ':' + Two(t.minute) + ":00\t" + Prices(instrument, bar, '\t') +
                    '\t' + Volume(bar.volume) + "\t0\t3";
         }},
        // A futures platform's text export: yyyyMMdd HHmmss;open;high;low;close;volume.
        {"Intraday/AUDUSD.txt", "AUDUSD", BarKind::Minutes, "",
         [](const Instrument& instrument, const Bar& bar, const Bar&) {
             const market::CivilTime t = CivilFromSastMinute(bar.startMinute);
             // Date and time are joined by a space and the fields by semicolons.
             return QByteArray::number(t.year) + Two(t.month) + Two(t.day) + ' ' + Two(t.hour) +
                    Two(t.minute) + "00;" + Prices(instrument, bar, ';') + ';' + Volume(bar.volume);
         }},
        // A charting site's export: Unix times (UTC) and lower-case names.
        {"Intraday/EURGBP.csv", "EURGBP", BarKind::Minutes, "time,open,high,low,close,Volume",
         [](const Instrument& instrument, const Bar& bar, const Bar&) {
             // The bar start in SAST seconds minus two hours gives Unix seconds in UTC: SAST
             // minute 0 becomes -7200.
             return QByteArray::number(bar.startMinute * 60 - kSastSecondsAheadOfUtc) + ',' +
                    Prices(instrument, bar, ',') + ',' + Volume(bar.volume);
         }},
    };
}

}  // namespace

QStringList WriteSamplePriceFiles(const QString& folder, int64_t endMinute, uint64_t seed,
                                  QString* error) {
    // One model serves every file, so all files follow the same seed.
    const market::MarketModel model(seed);
    QStringList written;
    for (const SampleFile& file : Files()) {
        const market::Instrument* instrument = model.FindSymbol(file.symbol);
        const bool daily = file.kind == market::BarKind::Daily;
        const std::vector<market::Bar> bars = model.History(
            *instrument, file.kind, 5, daily ? kDailyBars : kFiveMinuteBars, endMinute);
        QByteArrayList rows;
        for (size_t i = 0; i < bars.size(); ++i) {
            // i == 0 passes the oldest bar as its own bar before.
            rows.append(file.row(*instrument, bars[i], bars[i == 0 ? 0 : i - 1]));
        }
        if (file.newestFirst) {
            std::reverse(rows.begin(), rows.end());
        }
        if (!file.header.isEmpty()) {
            rows.prepend(file.header);
        }
        // Rows are joined by newlines, with a newline after the last row too.
        const QByteArray text = rows.join('\n') + '\n';
        const QString path = QDir(folder).filePath(QLatin1String(file.path));
        // Makes the file's own folder, such as Daily or Intraday, under folder before writing.
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) ||
            !WriteFileAtomically(path, text, error, Durability::Cached)) {
            // Writing may already have set error; this text is used only when error was left
            // empty, as when mkpath failed.
            if (error && error->isEmpty()) {
                *error = QStringLiteral("cannot make the folder of ") + path;
            }
            // Returns the files finished so far; the remaining files are not attempted.
            return written;
        }
        // Records the relative path, not the full one.
        written.append(QLatin1String(file.path));
    }
    return written;
}
