/*
 * Tests the engine's log: which levels it keeps, how it pads titles and descriptions in memory,
 * and how it escapes them in qv.log. It also covers the entry time text, the support log window
 * built from the entries so far, and opening mail for the support address read from vendor.ini.
 */
#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "app/supportlogwindow.h"
#include "base/logfile.h"
#include "enginefixture.h"
#include "tempdatahome.h"

class EngineLogTest : public EngineTest {};

TEST_F(EngineLogTest, LevelFilterAndPadding) {
    TQVEngine& engine = CreateEngine();
    const auto before = engine.LogFile().Entries().size();
    const QByteArray fileBefore = ReadFileBytes(DataPath() + QStringLiteral("/qv.log"));
    // Levels 0 and 2 to 5 are all dropped, leaving both the entries and the file unchanged. The
    // call without a level below is kept.
    for (int level : {0, 2, 3, 4, 5}) {
        engine.Log(QStringLiteral("Trace"), QStringLiteral("dropped"), level);
    }
    EXPECT_EQ(engine.LogFile().Entries().size(), before);
    EXPECT_EQ(ReadFileBytes(DataPath() + QStringLiteral("/qv.log")), fileBefore);

    engine.Log(QStringLiteral("A>B"), QStringLiteral("kept"));
    const TQVLogEntry& last = engine.LogFile().Entries().back();
    // In memory, the title gains a space on each side and the description gains a leading one. In
    // the file, '>' inside the title is doubled, so "A>B" becomes "A>>B" before the " > " that
    // separates it from the description. The time text itself holds no ']'.
    EXPECT_EQ(last.title, QStringLiteral(" A>B "));
    EXPECT_EQ(last.description, QStringLiteral(" kept"));
    const QString file = QString::fromUtf8(ReadFileBytes(DataPath() + QStringLiteral("/qv.log")));
    EXPECT_TRUE(file.endsWith(QStringLiteral("] A>>B > kept\r\n")));
    EXPECT_FALSE(last.time.contains(QLatin1Char(']')));
}

TEST_F(EngineLogTest, TimeTextNamesNoTimeZone) {
    TQVEngine& engine = CreateEngine();
    platform_.clock.SetNowUtc(QDateTime(QDate(2026, 1, 2), QTime(8, 7, 9), Qt::UTC));
    engine.Log(QStringLiteral("Timed"), QStringLiteral("entry"));
    // The expected time is the fake UTC now converted to local time and formatted by TimeText with
    // the system locale. The test also checks that no zone abbreviation is present.
    const QDateTime local = QDateTime(QDate(2026, 1, 2), QTime(8, 7, 9), Qt::UTC).toLocalTime();
    EXPECT_EQ(engine.LogFile().Entries().back().time,
              TQVLogFile::TimeText(local, QLocale::system()));
    EXPECT_FALSE(engine.LogFile().Entries().back().time.contains(local.timeZoneAbbreviation()));
}

TEST_F(EngineLogTest, SupportLogWindowShowsTheEntriesRecordedSoFar) {
    TQVEngine& engine = CreateEngine();
    engine.Log(QStringLiteral("First"), QStringLiteral("one"));
    // Each window takes the entries as they are when it is built. The second window therefore has
    // one row more than the first, and that extra row is the Second entry.
    TfrmLog first(engine.LogFile().Entries(), nullptr);
    engine.Log(QStringLiteral("Second"), QStringLiteral("two"));
    TfrmLog second(engine.LogFile().Entries(), nullptr);

    EXPECT_EQ(first.windowTitle(), QStringLiteral("Support Log"));
    EXPECT_EQ(first.size(), QSize(784, 308));
    const int count = first.List()->topLevelItemCount();
    EXPECT_EQ(second.List()->topLevelItemCount(), count + 1);
    const QTreeWidgetItem* row = second.List()->topLevelItem(count);
    EXPECT_EQ(row->text(1), QStringLiteral(" Second "));
    EXPECT_EQ(row->text(2), QStringLiteral(" two"));
    EXPECT_EQ(first.List()->headerItem()->text(2), QStringLiteral("Description"));
    // Time and title show whole.
    const QFontMetrics metrics(second.List()->font());
    // Columns 0 and 1 must be at least as wide as their text in the list's font, so time and title
    // are not cut off.
    for (int column : {0, 1}) {
        EXPECT_GE(second.List()->header()->sectionSize(column),
                  metrics.horizontalAdvance(row->text(column)))
            << column;
    }
}

TEST_F(EngineLogTest, ContactSupportOpensMailOnlyForAnAddress) {
    // Only the value shaped as a mail address opens a mailto link. A bare domain or an empty value
    // opens nothing, and no case shows a box.
    struct Case {
        const char* address;
        const char* opened;
    } cases[] = {
        {"help@quovale.example", "mailto:help@quovale.example"},
        {"quovale.example", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        // vendor.ini is rewritten before each engine is created, so each engine reads its own
        // support value.
        WriteFileBytes(DataPath() + QStringLiteral("/vendor.ini"),
                       QByteArray("[Support]\nSupportAddress=") + c.address + "\n");
        platform_.shell.opened.clear();
        CreateEngine().ContactSupport();
        const QStringList expected =
            c.opened ? QStringList{QLatin1String(c.opened)} : QStringList{};
        EXPECT_EQ(platform_.shell.opened, expected) << c.address;
        DestroyEngine();
    }
    EXPECT_TRUE(platform_.boxes.Boxes().empty());
}
