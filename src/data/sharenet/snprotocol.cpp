/*
 * Helpers for the line feed's text messages: splitting comma-separated fields, spelling symbols
 * for the service, and building the NAME=value records that the security records read.
 * PriceMessageFromLine picks a price line's fields with FieldOf and builds a record of the same
 * names HistoryRecordToBar reads from history files. HeartbeatRecord builds the two-line form that
 * IsHeartbeat recognises by its size.
 */
#include "data/sharenet/snprotocol.h"

#include <array>

#include "data/sharenet/snfeedtime.h"

namespace {

// Exact, case-sensitive comparison with each of the seven pairs.
bool IsSevenMajor(const QString& symbol) {
    static const std::array<QLatin1String, 7> kMajors = {
        QLatin1String("AUDUSD"), QLatin1String("USDCAD"), QLatin1String("USDCHF"),
        QLatin1String("EURUSD"), QLatin1String("GBPUSD"), QLatin1String("USDJPY"),
        QLatin1String("USDZAR")};
    for (const QLatin1String& major : kMajors) {
        if (symbol == major) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Slices past one comma per field. With "a,b,c", n=2 gives "b" and n=5 gives "c", the remainder
// once no comma is left; with "a,,c", n=3 stops at the empty second field and gives "". An n below
// 1 gives "".
QString FieldOf(const QString& line, int n) {
    QStringView rest(line);
    for (int field = 1; field <= n; ++field) {
        const qsizetype comma = rest.indexOf(QLatin1Char(','));
        if (comma < 0) {
            return rest.toString();
        }
        if (comma == 0) {
            return {};
        }
        if (field == n) {
            return rest.left(comma).toString();
        }
        rest = rest.mid(comma + 1);
    }
    return {};
}

QString FeedSymbol(const QString& market, const QString& symbol) {
    const QString upperMarket = market.toUpper();
    if (upperMarket == QLatin1String("FOREX")) {
        return IsSevenMajor(symbol) ? symbol + QLatin1String(".X") : symbol;
    }
    if (upperMarket == QLatin1String("SPOT")) {
        return symbol + QLatin1String(".X");
    }
    return symbol;
}

QString RecordValue(const TQVUpdateRecord& record, QLatin1String name) {
    for (const QString& line : record) {
        // The size and '=' checks keep TIME from matching a TIMEX= line, and a bare NAME without
        // '=' never matches; the first matching line wins, and "NAME=" gives an empty value.
        if (line.size() > name.size() && line.startsWith(name) && line[name.size()] == u'=') {
            return line.mid(name.size() + 1);
        }
    }
    return {};
}

TQVUpdateRecord HeartbeatRecord(const QDateTime& localNow) {
    return {QStringLiteral("H3:DATE=") + localNow.date().toString(QStringLiteral("ddMMyyyy")),
            QStringLiteral("TIME=") + localNow.time().toString(QStringLiteral("HHmmss"))};
}

std::optional<TQVPriceMessage> PriceMessageFromLine(const QString& line, const QDateTime& saNow) {
    // Field 13 holds the time; when it holds a date instead (it contains '/'), the line yields
    // nothing.
    QString time = FieldOf(line, 13);
    if (time.contains(QLatin1Char('/'))) {
        return std::nullopt;
    }
    time.remove(QLatin1Char(':'));
    // A time that does not convert is refused by the security records, whatever its date.
    const QTime stamp = QTime::fromString(time, QStringLiteral("hhmmss"));
    // An unparsable time still yields a record, dated with saNow's date, and TIME keeps the text
    // with its colons removed.
    const QDate date = stamp.isValid() ? StampDate(stamp, saNow) : saNow.date();
    const QString last = FieldOf(line, 4);
    const QString high = FieldOf(line, 10);
    const QString low = FieldOf(line, 11);
    TQVPriceMessage message;
    // OPEN and CLOSE both take the last price, and a HIGH or LOW of exactly "0" falls back to it
    // as well.
    message.record = {
        QStringLiteral("H3:DATE=") + date.toString(QStringLiteral("ddMMyyyy")),
        QStringLiteral("TIME=") + time,
        QStringLiteral("OPEN=") + last,
        QStringLiteral("HIGH=") + (high == QLatin1String("0") ? last : high),
        QStringLiteral("LOW=") + (low == QLatin1String("0") ? last : low),
        QStringLiteral("CLOSE=") + last,
        QStringLiteral("VOLUME=") + FieldOf(line, 7),
    };
    message.market = FieldOf(line, 2);
    message.symbol = FieldOf(line, 3);
    // Removes only the first ".X" found anywhere in the symbol, undoing the suffix FeedSymbol
    // adds.
    const qsizetype suffix = message.symbol.indexOf(QLatin1String(".X"));
    if (suffix >= 0) {
        message.symbol.remove(suffix, 2);
    }
    return message;
}
