/*
 * Tests TQVLogFile: how an entry becomes a file line, how time stamps are formatted, that the file
 * is rewritten from the stored entries after each Add, and how trimming keeps the newest entries
 * within kSizeLimit. Entry gives every entry the same time text, so expected lines can be spelled
 * out in full.
 */
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include "base/logfile.h"
#include "tempdatahome.h"

namespace {

TQVLogEntry Entry(const QString& title, const QString& description) {
    return {QStringLiteral("1/2/26 10:00:00"), title, description};
}

}  // namespace

TEST(LogFile, LineFormatDoublesTheSeparatorInsideTitlesOnly) {
    // Title and description are trimmed and joined as the bracketed time, title, " > " and
    // description, ending in CRLF. A ">" inside the title is doubled, so " A>B " becomes "A>>B",
    // while one in the description is left alone.
    struct Case {
        const char* title;
        const char* description;
        const char* line;
    } cases[] = {
        {" Action ", " App Startup", "[1/2/26 10:00:00] Action > App Startup\r\n"},
        {"  ", " ", "[1/2/26 10:00:00]  > \r\n"},
        {" A>B ", " x>y", "[1/2/26 10:00:00] A>>B > x>y\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TQVLogFile::FileLine(Entry(QLatin1String(c.title), QLatin1String(c.description))),
                  QLatin1String(c.line));
    }
}

TEST(LogFile, TimeTextIsTheShortDateAndTheLongTimeWithoutItsZone) {
    const QTimeZone sydney("Australia/Sydney");
    const QDateTime moment(QDate(2026, 1, 2), QTime(10, 7, 9), sydney);
    for (const char* name : {"C", "en_US", "en_ZA", "de_DE", "fr_FR", "ja_JP", "ru_RU"}) {
        const QLocale locale{QLatin1String(name)};
        const QString text = TQVLogFile::TimeText(moment, locale);
        EXPECT_TRUE(text.startsWith(locale.toString(moment.date(), QLocale::ShortFormat) +
                                    QLatin1Char(' ')))
            << name << ": " << text.toStdString();
        // Minutes and seconds: the long time format.
        EXPECT_TRUE(text.contains(QStringLiteral("07")) && text.contains(QStringLiteral("09")))
            << name << ": " << text.toStdString();
        for (const QString& zone :
             {sydney.abbreviation(moment), sydney.displayName(moment, QTimeZone::LongName),
              QStringLiteral("UTC"), QStringLiteral("GMT")}) {
            EXPECT_FALSE(text.contains(zone)) << name << ": " << text.toStdString();
        }
        // No doubled or edge spaces remain, since simplified would remove them.
        EXPECT_EQ(text, text.simplified()) << name;
    }
}

TEST(LogFile, FileMirrorsTheStoreAfterEveryEntry) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qv.log"));
    WriteFileBytes(path, "previous run\r\n");
    TQVLogFile log;
    log.Open(path);
    // Open does not truncate; the earlier run's text stays until the first Add rewrites the file
    // from the entries.
    EXPECT_EQ(ReadFileBytes(path), QByteArray("previous run\r\n")) << "kept until the first entry";
    log.Add(Entry(QStringLiteral(" A "), QStringLiteral(" 1")));
    EXPECT_EQ(ReadFileBytes(path), QByteArray("[1/2/26 10:00:00] A > 1\r\n"));
    log.Add(Entry(QStringLiteral(" B "), QStringLiteral(" 2")));
    EXPECT_EQ(ReadFileBytes(path),
              QByteArray("[1/2/26 10:00:00] A > 1\r\n[1/2/26 10:00:00] B > 2\r\n"));
}

TEST(LogFile, TrimKeepsTheNewestEntriesThatReachTheLimit) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qv.log"));
    // The line for an empty description: time, separator and CRLF, the fixed cost every entry
    // adds.
    const QString prefix = TQVLogFile::FileLine(Entry(QStringLiteral(" "), QString()));
    // Entries whose lines are exactly a quarter of the limit each.
    const qint64 quarter = TQVLogFile::kSizeLimit / 4;
    // Body length is quarter minus that prefix, so each body entry's line is exactly quarter long.
    const QString body(quarter - prefix.size(), QLatin1Char('x'));

    TQVLogFile log;
    log.Open(path);
    log.Add(Entry(QStringLiteral(" "), QStringLiteral("old")));
    for (int i = 0; i < 4; ++i) {
        log.Add(Entry(QStringLiteral(" "), body));
    }
    // The four newest lines make exactly the limit: only the oldest entry goes.
    ASSERT_EQ(log.Entries().size(), 4u);
    EXPECT_EQ(log.Entries().front().description, body);
    EXPECT_EQ(ReadFileBytes(path).size(), TQVLogFile::kSizeLimit);

    // A short new entry: the three newest do not reach the limit, so the walk takes in the
    // fourth and keeps all five.
    log.Add(Entry(QStringLiteral(" "), QStringLiteral("new")));
    ASSERT_EQ(log.Entries().size(), 5u);
    EXPECT_EQ(log.Entries().back().description, QStringLiteral("new"));
    // The five remaining lines are four bodies of quarter each plus the prefix and the three
    // characters of "new".
    EXPECT_EQ(ReadFileBytes(path).size(), 4 * quarter + prefix.size() + 3);

    // One more full line: the four newest now pass the limit and the oldest body goes.
    log.Add(Entry(QStringLiteral(" "), body));
    ASSERT_EQ(log.Entries().size(), 5u);
    // Walking from the newest, body, new, body and body sum to three quarters plus a short line,
    // which is under the limit. One more body is taken, five entries are kept, the oldest body is
    // dropped, and new sits at index 3.
    EXPECT_EQ(log.Entries()[3].description, QStringLiteral("new"));
}
