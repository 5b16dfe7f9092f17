#include "pricefiles/samplepricefiles.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <functional>
#include <vector>

#include "base/atomicfile.h"
#include "marketmodel.h"

namespace {

constexpr int kDailyBars = 1500;
constexpr int kFiveMinuteBars = 2000;

// How one file writes its header and each of its rows.
struct SampleFile {
    const char* path;
    const char* symbol;
    market::BarKind kind;
    QByteArray header;
    std::function<QByteArray(const market::Instrument&, const market::Bar&)> row;
};

QByteArray Two(int value) {
    return QByteArray::number(value).rightJustified(2, '0');
}

QByteArray Price(const market::Instrument& instrument, double value) {
    return QByteArray::number(value, 'f', instrument.decimals);
}

QByteArray Volume(double value) {
    return QByteArray::number(std::llround(value));
}

// Open, high, low and close joined by a separator.
QByteArray Prices(const market::Instrument& instrument, const market::Bar& bar, char separator) {
    return Price(instrument, bar.open) + separator + Price(instrument, bar.high) + separator +
           Price(instrument, bar.low) + separator + Price(instrument, bar.close);
}

std::vector<SampleFile> Files() {
    using market::Bar;
    using market::BarKind;
    using market::CivilFromSastMinute;
    using market::Instrument;
    return {
        {"Daily/ALX.csv", "ALX", BarKind::Daily, "Date,Open,High,Low,Close,Adj Close,Volume",
         [](const Instrument& instrument, const Bar& bar) {
             const market::CivilTime t = CivilFromSastMinute(bar.startMinute);
             return QByteArray::number(t.year) + '-' + Two(t.month) + '-' + Two(t.day) + ',' +
                    Prices(instrument, bar, ',') + ',' + Price(instrument, bar.close) + ',' +
                    Volume(bar.volume);
         }},
        {"Daily/NMB.csv", "NMB", BarKind::Daily, "Date;Open;High;Low;Close;Volume",
         [](const Instrument& instrument, const Bar& bar) {
             const market::CivilTime t = CivilFromSastMinute(bar.startMinute);
             return Two(t.day) + '/' + Two(t.month) + '/' + QByteArray::number(t.year) + ';' +
                    Prices(instrument, bar, ';') + ';' + Volume(bar.volume);
         }},
        {"Daily/XAUUSD.txt", "XAUUSD", BarKind::Daily,
         "<TICKER>,<PER>,<DATE>,<TIME>,<OPEN>,<HIGH>,<LOW>,<CLOSE>,<VOL>",
         [](const Instrument& instrument, const Bar& bar) {
             const market::CivilTime t = CivilFromSastMinute(bar.startMinute);
             return QByteArray("XAUUSD,D,") + QByteArray::number(t.year) + Two(t.month) +
                    Two(t.day) + ",000000," + Prices(instrument, bar, ',') + ',' +
                    Volume(bar.volume);
         }},
        {"Intraday/EURUSD.csv", "EURUSD", BarKind::Minutes,
         "<TICKER>,<PER>,<DATE>,<TIME>,<OPEN>,<HIGH>,<LOW>,<CLOSE>,<VOL>",
         [](const Instrument& instrument, const Bar& bar) {
             const market::CivilTime t = CivilFromSastMinute(bar.startMinute);
             return QByteArray("EURUSD,5,") + QByteArray::number(t.year) + Two(t.month) +
                    Two(t.day) + ',' + Two(t.hour) + Two(t.minute) + "00," +
                    Prices(instrument, bar, ',') + ',' + Volume(bar.volume);
         }},
        {"Intraday/KRT.tsv", "KRT", BarKind::Minutes, "Date\tTime\tOpen\tHigh\tLow\tClose\tVolume",
         [](const Instrument& instrument, const Bar& bar) {
             const market::CivilTime t = CivilFromSastMinute(bar.startMinute);
             return QByteArray::number(t.year) + '.' + Two(t.month) + '.' + Two(t.day) + '\t' +
                    Two(t.hour) + ':' + Two(t.minute) + '\t' + Prices(instrument, bar, '\t') +
                    '\t' + Volume(bar.volume);
         }},
        {"Intraday/USDZAR.csv", "USDZAR", BarKind::Minutes, "Date,Time,Open,High,Low,Close,Volume",
         [](const Instrument& instrument, const Bar& bar) {
             const market::CivilTime t = CivilFromSastMinute(bar.startMinute);
             return Two(t.month) + '/' + Two(t.day) + '/' + QByteArray::number(t.year) + ',' +
                    Two(t.hour) + ':' + Two(t.minute) + ':' + Two(t.second) + ',' +
                    Prices(instrument, bar, ',') + ',' + Volume(bar.volume);
         }},
    };
}

}  // namespace

QStringList WriteSamplePriceFiles(const QString& folder, int64_t endMinute, uint64_t seed,
                                  QString* error) {
    const market::MarketModel model(seed);
    QStringList written;
    for (const SampleFile& file : Files()) {
        const market::Instrument* instrument = model.FindSymbol(file.symbol);
        const bool daily = file.kind == market::BarKind::Daily;
        const std::vector<market::Bar> bars = model.History(
            *instrument, file.kind, 5, daily ? kDailyBars : kFiveMinuteBars, endMinute);
        QByteArray text = file.header + '\n';
        for (const market::Bar& bar : bars) {
            text += file.row(*instrument, bar) + '\n';
        }
        const QString path = QDir(folder).filePath(QLatin1String(file.path));
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) ||
            !WriteFileAtomically(path, text, error, Durability::Cached)) {
            if (error && error->isEmpty()) {
                *error = QStringLiteral("cannot make the folder of ") + path;
            }
            return written;
        }
        written.append(QLatin1String(file.path));
    }
    return written;
}
