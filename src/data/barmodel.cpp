/*
 * Holds the fixed tables behind the interval and data source enums, joins bars into longer ones,
 * and converts bar date-times, counted as days from 30 December 1899 with the time as fraction, to
 * and from Qt date-times. Each table is indexed by enum ordinal, so its order must match the
 * enum's.
 */
#include "data/barmodel.h"

#include <QDate>

#include <array>

namespace {

// std::array::at throws std::out_of_range for an ordinal outside the enum.
constexpr std::array<const char*, kIntervalCount> kIntervalNames = {
    "Daily",      "Weekly",     "Monthly",    "Bi-Monthly",  "Quarterly",   "Annualy",
    "1 Minute",   "3 Minutes",  "5 Minutes",  "10 Minutes",  "15 Minutes",  "20 Minutes",
    "30 Minutes", "60 Minutes", "90 Minutes", "120 Minutes", "180 Minutes", "300 Minutes",
};

constexpr std::array<const char*, kIntervalCount> kIntervalCodes = {
    "D",  "W",  "M",  "B",  "Q",  "A",  "1",   "3",   "5",
    "10", "15", "20", "30", "60", "90", "120", "180", "300",
};

// The non-intraday intervals have no fixed length and give 0.
constexpr std::array<int, kIntervalCount> kIntervalMinutes = {
    0, 0, 0, 0, 0, 0, 1, 3, 5, 10, 15, 20, 30, 60, 90, 120, 180, 300,
};

constexpr std::array<const char*, kDataSourceCount> kDataSourceNames = {
    "Sharenet Data Feed",   "eSignal Data Feed", "MetaStock Database",
    "Sharenet DN Database", "No Data Source",
};

}  // namespace

void JoinBar(PriceBar& into, const PriceBar& bar) {
    // PriceBar is packed: its fields are read by value, never bound to references.
    const double high = bar.High;
    const double low = bar.Low;
    if (high > into.High) {
        into.High = high;
    }
    if (low < into.Low) {
        into.Low = low;
    }
    // The open and date-time of into stay, so the joined bar keeps its first bar's start.
    into.Close = bar.Close;
    into.Volume += bar.Volume;
}

QString IntervalName(TQVInterval interval) {
    return QString::fromLatin1(kIntervalNames.at(interval));
}

QString IntervalShortCode(TQVInterval interval) {
    return QString::fromLatin1(kIntervalCodes.at(interval));
}

// Relies on every intraday interval following qviMin1 in the enum.
bool IsIntradayInterval(TQVInterval interval) {
    return interval >= qviMin1;
}

int IntervalMinutes(TQVInterval interval) {
    return kIntervalMinutes.at(interval);
}

TQVInterval IntervalFromOrdinal(int ordinal, TQVInterval fallback) {
    // Guards values read from storage; 18 or -1 returns fallback.
    return ordinal >= 0 && ordinal < kIntervalCount ? static_cast<TQVInterval>(ordinal) : fallback;
}

QString DataSourceName(TQVDataSource source) {
    return QString::fromLatin1(kDataSourceNames.at(source));
}

TQVDataSource DataSourceFromOrdinal(int ordinal, TQVDataSource fallback) {
    return ordinal >= 0 && ordinal < kDataSourceCount ? static_cast<TQVDataSource>(ordinal)
                                                      : fallback;
}

namespace {
const QDate kBarDateBase(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
}  // namespace

double EncodeDateTime(int year, int month, int day, int hour, int minute, int second) {
    const qint64 days = kBarDateBase.daysTo(QDate(year, month, day));
    // Seconds only; the sum is exact in int before dividing by 86400.0.
    return static_cast<double>(days) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

double ToBarDateTime(const QDateTime& value) {
    const qint64 days = kBarDateBase.daysTo(value.date());
    return static_cast<double>(days) + value.time().msecsSinceStartOfDay() / kMsPerDay;
}

QDateTime FromBarDateTime(double value) {
    const qint64 totalMs = qRound64(value * kMsPerDay);
    // Floor division: -0.25 gives totalMs -21600000, days -1 and msOfDay 64800000, 18:00 on 29
    // December 1899.
    const qint64 days = totalMs >= 0 ? totalMs / 86400000 : (totalMs - 86399999) / 86400000;
    const int msOfDay = static_cast<int>(totalMs - days * 86400000);
    return QDateTime(kBarDateBase.addDays(days), QTime::fromMSecsSinceStartOfDay(msOfDay));
}
