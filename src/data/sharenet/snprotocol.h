#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The record the line feed hands to the security records: NAME=value lines. A price record has
// H3:DATE, TIME, OPEN, HIGH, LOW, CLOSE and VOLUME; a heartbeat only H3:DATE and TIME.
using TQVUpdateRecord = QStringList;

// Field n (from 1) of a comma-separated message. The scan stops at an empty field (the result
// is then empty); asking beyond the last field yields the last field. There is no quoting.
QString FieldOf(const QString& line, int n);

// The symbol as the service expects it in subscriptions and history requests: forex pairs of
// the seven majors and every spot symbol carry ".X". market is compared without regard to case.
QString FeedSymbol(const QString& market, const QString& symbol);

// The value of NAME in a record; empty when the record has no such line.
QString RecordValue(const TQVUpdateRecord& record, QLatin1String name);
inline bool IsHeartbeat(const TQVUpdateRecord& record) {
    return record.size() == 2;
}

// A heartbeat record for the given local moment.
TQVUpdateRecord HeartbeatRecord(const QDateTime& localNow);

struct TQVPriceMessage {
    QString market;  // as sent (the subscriptions compare it upper-cased)
    QString symbol;  // without its first ".X"
    TQVUpdateRecord record;
};

// Turns an RGP line into a price record. The message carries only the time of day, in South
// African time; its date is the one that puts that time nearest to saNow, the South African
// time now (StampDate), so a price stamped just before midnight keeps its day when it is
// handled just after. Nothing when the time field holds a date.
std::optional<TQVPriceMessage> PriceMessageFromLine(const QString& line, const QDateTime& saNow);
