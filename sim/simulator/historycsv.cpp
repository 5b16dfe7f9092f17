/*
 * Builds the CSV text for one history request. A three-line header comes first, then the model's
 * bars for the symbol, if it is known, are added one row each with day-first dates and fixed
 * decimals. The optional bad value swaps in one non-numeric close.
 */
#include "historycsv.h"

#include <algorithm>

namespace qvsim {

namespace {

constexpr int kMostBars = 200000;

QByteArray TwoDigits(int value) {
    return QByteArray::number(value).rightJustified(2, '0');
}

}  // namespace

QByteArray HistoryCsv(const market::MarketModel& model, const HistoryRequest& request,
                      bool badValue) {
    QByteArray body = "Quovale market simulator history," + request.symbol.toUtf8() + ',' +
                      request.exchange.toUtf8() + "\r\n" + "Seed " +
                      QByteArray::number(static_cast<qulonglong>(model.Seed())) +
                      ", South African time\r\n" +
                      "SYMBOL,H3:DATE,TIME,OPEN,HIGH,LOW,CLOSE,VOLUME,TRADES\r\n";
    // The ".X" suffix is removed only for the lookup; rows keep the symbol as requested.
    QString symbol = request.symbol;
    if (symbol.endsWith(QLatin1String(".X"), Qt::CaseInsensitive)) {
        symbol.chop(2);
    }
    const market::Instrument* instrument =
        model.Find(request.exchange.toStdString(), symbol.toStdString());
    // An unknown instrument or a non-positive bar count returns just the header.
    if (!instrument || request.bars <= 0) {
        return body;
    }
    // A positive tick asks for bars of that many minutes and 0 asks for daily bars; at most 200000
    // are asked for.
    const std::vector<market::Bar> bars = model.History(
        *instrument, request.tick > 0 ? market::BarKind::Minutes : market::BarKind::Daily,
        request.tick, std::min(request.bars, kMostBars), request.endMinute);
    const int decimals = instrument->decimals;
    const QByteArray quotedSymbol = '"' + request.symbol.toUtf8() + '"';
    body.reserve(body.size() + static_cast<qsizetype>(bars.size()) * 80);
    for (size_t i = 0; i < bars.size(); ++i) {
        const market::Bar& bar = bars[i];
        const market::CivilTime civil = market::CivilFromSastMinute(bar.startMinute);
        // The middle row is index size / 2, so with 5 bars the third close reads "n/a".
        const QByteArray close = badValue && i == bars.size() / 2
                                     ? QByteArray("n/a")
                                     : QByteArray::number(bar.close, 'f', decimals);
        // The date is ddMMyyyy and the time is HHMM00, so day 5 of month 3 starts with "0503"
        // followed by the year, and 9:30 becomes "093000".
        body += quotedSymbol + ',' + TwoDigits(civil.day) + TwoDigits(civil.month) +
                QByteArray::number(civil.year) + ',' + TwoDigits(civil.hour) +
                TwoDigits(civil.minute) + "00," + QByteArray::number(bar.open, 'f', decimals) +
                ',' + QByteArray::number(bar.high, 'f', decimals) + ',' +
                QByteArray::number(bar.low, 'f', decimals) + ',' + close + ',' +
                QByteArray::number(bar.volume, 'f', 0) + ',' +
                QByteArray::number(std::max<qint64>(1, static_cast<qint64>(bar.volume) / 37)) +
                "\r\n";
    }
    return body;
}

}  // namespace qvsim
