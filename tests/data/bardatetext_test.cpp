/*
 * Tests that BarDateTimeText turns a day-count double (as made by EncodeDateTime) into the
 * locale's short date and long time, that it gives nothing for values outside the representable
 * dates, that it keeps the recorded wall time in a daylight-saving gap, and that
 * BarDateTimeFromText reads its texts back.
 */
#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "data/bardatetext.h"
#include "data/barmodel.h"
#include "sharenet/scopedtimezone.h"

TEST(BarDateTimeText, ShortDateAndLongTimeOfTheLocale) {
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    const QLocale american(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    // One instant is shared by the British, German and Japanese cases so that only the locale
    // changes the text; the American case uses 13:05:09 to show the 12-hour clock with PM.
    const double noonish = EncodeDateTime(2024, 3, 13, 12, 7, 20);
    const double midnight = EncodeDateTime(2024, 3, 13, 0, 0, 0);
    struct Case {
        double value;
        QLocale locale;
        const char* text;
    } cases[] = {
        {noonish, british, "13/03/2024 12:07:20"},
        {EncodeDateTime(2024, 3, 13, 13, 5, 9), american, "3/13/24 1:05:09 PM"},
        {noonish, german, "13.03.24 12:07:20"},
        {noonish, japanese, "2024/03/13 12時07分20秒"},
        // Exactly midnight shows the date only, as daily bars do; a millisecond later does not.
        {midnight, british, "13/03/2024"},
        {midnight + 1.0 / 86400000, british, "13/03/2024 00:00:00"},
        {midnight + 1e-10, british, "13/03/2024"},  // rounds to the millisecond first
        {0, british, "30/12/1899"},
        {EncodeDateTime(9999, 12, 31, 23, 59, 59), british, "31/12/9999 23:59:59"},
        {EncodeDateTime(1, 1, 1, 6, 0, 0), british, "01/01/0001 06:00:00"},
    };
    // Each call passes its locale explicitly, so the expected texts do not depend on the default
    // locale.
    for (const Case& c : cases) {
        EXPECT_EQ(BarDateTimeText(c.value, c.locale), QString::fromUtf8(c.text)) << c.text;
    }
}

TEST(BarDateTimeText, NothingForValuesThatAreNoDateTime) {
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    // The last two values sit just outside the range the first test accepts: a day after
    // 31/12/9999 and half a day before 01/01/0001.
    const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             1e300,
                             -1e300,
                             EncodeDateTime(9999, 12, 31, 0, 0, 0) + 1,
                             EncodeDateTime(1, 1, 1, 0, 0, 0) - 0.5};
    for (const double value : values) {
        EXPECT_EQ(BarDateTimeText(value, british), std::nullopt) << value;
    }
}

TEST(BarDateTimeText, ShowsTheTimeAsRecordedInADaylightSavingGap) {
    // 01:30 on the night the clocks go forward does not exist in London local time.
    const ScopedTimeZone london("Europe/London");
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    // The expected text is the time exactly as encoded, not moved to an hour that exists in
    // London.
    EXPECT_EQ(BarDateTimeText(EncodeDateTime(2024, 3, 31, 1, 30, 0), british),
              QStringLiteral("31/03/2024 01:30:00"));
}

TEST(BarDateTimeFromText, ReadsBackWhatBarDateTimeTextWrites) {
    const QLocale locales[] = {QLocale(QLocale::English, QLocale::UnitedKingdom),
                               QLocale(QLocale::English, QLocale::UnitedStates),
                               QLocale(QLocale::German, QLocale::Germany),
                               QLocale(QLocale::Japanese, QLocale::Japan)};
    const double values[] = {EncodeDateTime(2024, 3, 13, 13, 5, 9),
                             EncodeDateTime(2024, 3, 13, 0, 0, 0),
                             EncodeDateTime(1999, 12, 31, 23, 59, 59)};
    for (const QLocale& locale : locales) {
        for (const double value : values) {
            // Dereferencing is fine only because every value here lies in the range that
            // BarDateTimeText formats; the midnight value checks that a date-only text reads back
            // as midnight.
            const QString text = *BarDateTimeText(value, locale);
            const std::optional<double> read = BarDateTimeFromText(text, locale);
            ASSERT_TRUE(read.has_value()) << text.toStdString();
            // A tolerance of 1e-8 of a day is about 0.86 ms, so the text must keep at least
            // millisecond-level agreement.
            EXPECT_NEAR(*read, value, 1e-8) << text.toStdString();
        }
    }
}

TEST(BarDateTimeFromText, NothingForTextThatIsNoDateTime) {
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    // Covers empty text, words, a 32nd day, a 25th hour and trailing junk after a valid date.
    for (const char* text : {"", "No Data!", "32/01/2024", "13/03/2024 25:00:00", "13/03/2024 x"}) {
        EXPECT_EQ(BarDateTimeFromText(QLatin1String(text), british), std::nullopt) << text;
    }
}
