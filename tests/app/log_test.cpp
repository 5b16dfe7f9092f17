#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "app/supportlogwindow.h"
#include "base/logfile.h"
#include "enginefixture.h"
#include "tempdatahome.h"

namespace {

TQVLogEntry Entry(const QString& title, const QString& description) {
    return {QStringLiteral("1/2/26 10:00:00"), title, description};
}

}  // namespace

TEST(LogFile, LineFormatDoublesTheSeparatorInsideTitlesOnly) {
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

TEST(LogFile, FileMirrorsTheStoreAfterEveryEntry) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qv.log"));
    WriteFileBytes(path, "previous run\r\n");
    TQVLogFile log;
    log.Open(path);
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
    const QString prefix = TQVLogFile::FileLine(Entry(QStringLiteral(" "), QString()));
    // Entries whose lines are exactly a quarter of the limit each.
    const qint64 quarter = TQVLogFile::kSizeLimit / 4;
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
    EXPECT_EQ(ReadFileBytes(path).size(), 4 * quarter + prefix.size() + 3);

    // One more full line: the four newest now pass the limit and the oldest body goes.
    log.Add(Entry(QStringLiteral(" "), body));
    ASSERT_EQ(log.Entries().size(), 5u);
    EXPECT_EQ(log.Entries()[3].description, QStringLiteral("new"));
}

class EngineLogTest : public EngineTest {};

TEST_F(EngineLogTest, LevelFilterAndPadding) {
    TQVEngine& engine = CreateEngine();
    const auto before = engine.LogFile().Entries().size();
    const QByteArray fileBefore = ReadFileBytes(DataPath() + QStringLiteral("/qv.log"));
    for (int level : {0, 2, 3, 4, 5}) {
        engine.Log(QStringLiteral("Trace"), QStringLiteral("dropped"), level);
    }
    EXPECT_EQ(engine.LogFile().Entries().size(), before);
    EXPECT_EQ(ReadFileBytes(DataPath() + QStringLiteral("/qv.log")), fileBefore);

    engine.Log(QStringLiteral("A>B"), QStringLiteral("kept"));
    const TQVLogEntry& last = engine.LogFile().Entries().back();
    EXPECT_EQ(last.title, QStringLiteral(" A>B "));
    EXPECT_EQ(last.description, QStringLiteral(" kept"));
    const QString file = QString::fromUtf8(ReadFileBytes(DataPath() + QStringLiteral("/qv.log")));
    EXPECT_TRUE(file.endsWith(QStringLiteral("] A>>B > kept\r\n")));
    EXPECT_FALSE(last.time.contains(QLatin1Char(']')));
}

TEST_F(EngineLogTest, SupportLogWindowShowsTheEntriesRecordedSoFar) {
    TQVEngine& engine = CreateEngine();
    engine.Log(QStringLiteral("First"), QStringLiteral("one"));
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
}

TEST_F(EngineLogTest, ContactSupportOpensMailOnlyForAnAddress) {
    struct Case {
        const char* address;
        const char* opened;
    } cases[] = {
        {"help@quovale.example", "mailto:help@quovale.example"},
        {"quovale.example", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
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
