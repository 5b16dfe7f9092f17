#pragma once

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <cstdint>

// One bar of a price history. The layout is fixed at 84 bytes so that the desktop data
// application's bar record can be copied into it whole; only the first six fields are read.
#pragma pack(push, 1)
struct PriceBar {
    double DateTime = 0;  // days since 30 December 1899, time of day as fraction, local time
    double Open = 0;
    double High = 0;
    double Low = 0;
    double Close = 0;
    double Volume = 0;
    uint8_t Reserved[36] = {};  // carried, never interpreted
};
#pragma pack(pop)

static_assert(sizeof(PriceBar) == 84);
static_assert(offsetof(PriceBar, DateTime) == 0);
static_assert(offsetof(PriceBar, Open) == 8);
static_assert(offsetof(PriceBar, High) == 16);
static_assert(offsetof(PriceBar, Low) == 24);
static_assert(offsetof(PriceBar, Close) == 32);
static_assert(offsetof(PriceBar, Volume) == 40);
static_assert(offsetof(PriceBar, Reserved) == 48);

// Joins bar, which follows into in time, into the longer bar into: the high and low widen,
// the close and the added volume come from bar.
void JoinBar(PriceBar& into, const PriceBar& bar);

// Bar interval of a chart or history request. 6 to 17 are intraday intervals whose length
// in minutes is their short code; 3 to 5 are never offered and no data service supports them.
enum TQVInterval : uint8_t {
    qviDaily,
    qviWeekly,
    qviMonthly,
    qviBiMonthly,
    qviQuarterly,
    qviAnnually,
    qviMin1,
    qviMin3,
    qviMin5,
    qviMin10,
    qviMin15,
    qviMin20,
    qviMin30,
    qviMin60,
    qviMin90,
    qviMin120,
    qviMin180,
    qviMin300,
};
inline constexpr int kIntervalCount = qviMin300 + 1;

QString IntervalName(TQVInterval interval);       // "Daily", "60 Minutes", ...
QString IntervalShortCode(TQVInterval interval);  // "D", "60", ...
bool IsIntradayInterval(TQVInterval interval);
// Bar length in minutes of an intraday interval; 0 for the others.
int IntervalMinutes(TQVInterval interval);
// The interval of a stored ordinal, or fallback when the ordinal is out of range.
TQVInterval IntervalFromOrdinal(int ordinal, TQVInterval fallback);

// Kind of data source. The two feeds and the folder of price files (qvdsSNText) have data
// interfaces.
enum TQVDataSource : uint8_t {
    qvdsSNFeed,
    qvdsESignal,
    qvdsMStock,
    qvdsSNText,
    qvdsNone,
};
inline constexpr int kDataSourceCount = qvdsNone + 1;

QString DataSourceName(TQVDataSource source);  // "Sharenet Data Feed", ...
TQVDataSource DataSourceFromOrdinal(int ordinal, TQVDataSource fallback);

// Bar date-times: days since 30 December 1899 00:00 with the time of day as fraction.
double EncodeDateTime(int year, int month, int day, int hour, int minute, int second);
double ToBarDateTime(const QDateTime& value);  // the value's own date and time of day
QDateTime FromBarDateTime(double value);       // local time, to the nearest millisecond
