/*
 * Works out the bar interval of a list of price bars from the gaps between their date-times, and
 * builds bars of other intervals by joining them. A date-time counts days since kBarDateBase, with
 * the time of day as the fraction, so DayOf and MinuteOf turn it into whole days and minutes.
 * DetectSpacing gives a TQVBarSpacing, and IntervalsBuiltFrom tells which intervals that spacing
 * can make. BuildBars takes the bars together with the spacing found for them.
 */
#include "data/textfile/barspacing.h"

#include <QDate>

#include <cmath>
#include <map>

namespace {

// Enough gaps to tell the spacing of any file, few enough to stay quick on long ones.
constexpr size_t kGapsLooked = 10000;
constexpr qint64 kMinutesPerDay = 1440;
const QDate kBarDateBase(1899, 12, 30);

qint64 DayOf(double dateTime) {
    return static_cast<qint64>(std::floor(dateTime));
}

// Rounding rather than truncating keeps a time stored a hair below a whole minute on that minute;
// day 2.375 gives 2.375 * 1440 = minute 3420.
qint64 MinuteOf(double dateTime) {
    return std::llround(dateTime * kMinutesPerDay);
}

// The most common value, the smaller one on a tie; 0 when there is none.
qint64 MostCommon(const std::map<qint64, int>& counts) {
    qint64 value = 0;
    int best = 0;
    for (const auto& [candidate, count] : counts) {
        // Strict comparison, with the map walked in ascending order, is what makes the smaller gap
        // win a tie: with counts {1:3, 5:3} the result is 1.
        if (count > best) {
            value = candidate;
            best = count;
        }
    }
    return value;
}

TQVBarSpacing Unknown(const QString& problem) {
    TQVBarSpacing spacing;
    spacing.problem = problem;
    return spacing;
}

// Counts day gaps over at most kGapsLooked neighbouring pairs and names the interval by the most
// common one: 1 to 4 days is daily, so a three-day gap over a weekend still reads as daily; 5 to
// 10 is weekly and 25 to 35 monthly. A lone bar has no gaps and counts as one day, so it is daily.
TQVBarSpacing CalendarSpacing(const std::vector<PriceBar>& bars) {
    TQVBarSpacing spacing;
    std::map<qint64, int> gaps;
    for (size_t i = 1; i < bars.size() && i <= kGapsLooked; ++i) {
        ++gaps[DayOf(bars[i].DateTime) - DayOf(bars[i - 1].DateTime)];
    }
    const qint64 days = bars.size() < 2 ? 1 : MostCommon(gaps);
    if (days >= 1 && days <= 4) {
        spacing.kind = TQVBarSpacing::Kind::Daily;
    } else if (days >= 5 && days <= 10) {
        spacing.kind = TQVBarSpacing::Kind::Weekly;
    } else if (days >= 25 && days <= 35) {
        spacing.kind = TQVBarSpacing::Kind::Monthly;
    } else {
        return Unknown(
            QStringLiteral("has bars %1 days apart, which is no chart interval").arg(days));
    }
    return spacing;
}

QDate DateOf(double dateTime) {
    return kBarDateBase.addDays(DayOf(dateTime));
}

// The first day of the daily, weekly or monthly period a date falls in.
QDate PeriodStart(const QDate& date, TQVInterval interval) {
    switch (interval) {
        case qviWeekly:
            // dayOfWeek runs from 1 on Monday to 7 on Sunday, so a Wednesday (3) moves back two
            // days to its Monday.
            return date.addDays(1 - date.dayOfWeek());
        case qviMonthly:
            return QDate(date.year(), date.month(), 1);
        default:
            return date;
    }
}

// Joins bars into periods; periodStart gives the start of a bar's period as a bar date-time.
template <typename PeriodOf>
std::vector<PriceBar> JoinBars(const std::vector<PriceBar>& bars, PeriodOf periodStart) {
    // Only neighbouring bars of one period are joined, so the bars must be in time order; a period
    // seen again later starts a second bar. The first bar of a period is copied and restamped at
    // the period start, and later ones go into it through JoinBar. current is read only once
    // joined holds a bar, so its starting 0 never matches.
    std::vector<PriceBar> joined;
    double current = 0;
    for (const PriceBar& bar : bars) {
        const double period = periodStart(bar.DateTime);
        if (!joined.empty() && period == current) {
            JoinBar(joined.back(), bar);
            continue;
        }
        PriceBar first = bar;
        first.DateTime = period;
        joined.push_back(first);
        current = period;
    }
    return joined;
}

bool IsOwnInterval(const TQVBarSpacing& spacing, TQVInterval interval) {
    switch (spacing.kind) {
        case TQVBarSpacing::Kind::Daily:
            return interval == qviDaily;
        case TQVBarSpacing::Kind::Weekly:
            return interval == qviWeekly;
        case TQVBarSpacing::Kind::Monthly:
            return interval == qviMonthly;
        case TQVBarSpacing::Kind::Minutes:
            return IntervalMinutes(interval) == spacing.minutes;
        case TQVBarSpacing::Kind::Unknown:
            break;
    }
    return false;
}

}  // namespace

QString SpacingName(const TQVBarSpacing& spacing) {
    switch (spacing.kind) {
        case TQVBarSpacing::Kind::Daily:
            return IntervalName(qviDaily);
        case TQVBarSpacing::Kind::Weekly:
            return IntervalName(qviWeekly);
        case TQVBarSpacing::Kind::Monthly:
            return IntervalName(qviMonthly);
        case TQVBarSpacing::Kind::Minutes:
            return spacing.minutes == 1 ? QStringLiteral("1 Minute")
                                        : QStringLiteral("%1 Minutes").arg(spacing.minutes);
        case TQVBarSpacing::Kind::Unknown:
            break;
    }
    return QStringLiteral("unknown");
}

TQVBarSpacing DetectSpacing(const std::vector<PriceBar>& bars) {
    if (bars.empty()) {
        return Unknown(QStringLiteral("holds no bars"));
    }
    // The first pair of bars on the same day makes the bars intraday. From then on only same-day
    // pairs are measured, up to kGapsLooked of them, so overnight gaps never count.
    bool calendar = true;
    for (size_t i = 1; i < bars.size() && calendar; ++i) {
        calendar = DayOf(bars[i].DateTime) != DayOf(bars[i - 1].DateTime);
    }
    if (calendar) {
        return CalendarSpacing(bars);
    }
    std::map<qint64, int> gaps;
    size_t looked = 0;
    for (size_t i = 1; i < bars.size() && looked < kGapsLooked; ++i) {
        if (DayOf(bars[i].DateTime) == DayOf(bars[i - 1].DateTime)) {
            ++gaps[MinuteOf(bars[i].DateTime) - MinuteOf(bars[i - 1].DateTime)];
            ++looked;
        }
    }
    const qint64 minutes = MostCommon(gaps);
    if (minutes < 1) {
        return Unknown(QStringLiteral("has bars less than a minute apart"));
    }
    TQVBarSpacing spacing;
    spacing.kind = TQVBarSpacing::Kind::Minutes;
    spacing.minutes = static_cast<int>(minutes);
    if (IntervalsBuiltFrom(spacing).none()) {
        return Unknown(QStringLiteral("has bars %1 minutes apart, which build no chart interval")
                           .arg(minutes));
    }
    return spacing;
}

std::bitset<kIntervalCount> IntervalsBuiltFrom(const TQVBarSpacing& spacing) {
    std::bitset<kIntervalCount> intervals;
    switch (spacing.kind) {
        case TQVBarSpacing::Kind::Daily:
            intervals.set(qviDaily).set(qviWeekly).set(qviMonthly);
            break;
        case TQVBarSpacing::Kind::Weekly:
            intervals.set(qviWeekly);
            break;
        case TQVBarSpacing::Kind::Monthly:
            intervals.set(qviMonthly);
            break;
        case TQVBarSpacing::Kind::Minutes:
            // Sets every intraday interval from qviMin1 to qviMin300 whose length is a whole
            // multiple of the bar length: 5-minute bars give a 15-minute interval (15 % 5 == 0)
            // but not a 1-minute one.
            for (int interval = qviMin1; interval <= qviMin300; ++interval) {
                if (IntervalMinutes(static_cast<TQVInterval>(interval)) % spacing.minutes == 0) {
                    intervals.set(interval);
                }
            }
            if (intervals.any()) {
                intervals.set(qviDaily).set(qviWeekly).set(qviMonthly);
            }
            break;
        case TQVBarSpacing::Kind::Unknown:
            break;
    }
    return intervals;
}

std::vector<PriceBar> BuildBars(const std::vector<PriceBar>& bars, const TQVBarSpacing& spacing,
                                TQVInterval interval) {
    // The steps run in this order. First, refuse what the spacing cannot build. Next, return the
    // own calendar interval as copies at midnight. Then build any calendar interval by joining on
    // day, week or month starts. The own intraday interval comes back unchanged. Other intraday
    // intervals are joined in slots of their length.
    if (!IntervalsBuiltFrom(spacing).test(interval)) {
        return {};
    }
    if (IsOwnInterval(spacing, interval) && spacing.Calendar()) {
        // Calendar bars start at midnight, also where the file stamps them with a time.
        std::vector<PriceBar> own = bars;
        for (PriceBar& bar : own) {
            bar.DateTime = std::floor(bar.DateTime);
        }
        return own;
    }
    if (!IsIntradayInterval(interval)) {
        return JoinBars(bars, [interval](double dateTime) {
            return static_cast<double>(
                kBarDateBase.daysTo(PeriodStart(DateOf(dateTime), interval)));
        });
    }
    if (IsOwnInterval(spacing, interval)) {
        return bars;
    }
    const qint64 length = IntervalMinutes(interval);
    // Slots count from midnight of each bar's day, so they never cross midnight: with 5-minute
    // slots, a bar at 09:07 (minute 547 of its day) falls in the slot at 545, which is 09:05.
    return JoinBars(bars, [length](double dateTime) {
        const qint64 minute = MinuteOf(dateTime);
        const qint64 day = minute / kMinutesPerDay;
        const qint64 ofDay = minute - day * kMinutesPerDay;
        return static_cast<double>(day * kMinutesPerDay + ofDay / length * length) / kMinutesPerDay;
    });
}
