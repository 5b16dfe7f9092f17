#include <QSaveFile>

#include <gtest/gtest.h>

#include "barvalues.h"
#include "base/platform/platform.h"
#include "recordinglistener.h"
#include "textfilefixture.h"

namespace {

double Day(int year, int month, int day, int hour = 0, int minute = 0) {
    return EncodeDateTime(year, month, day, hour, minute, 0);
}

const QByteArray kThreeDays =
    "Date,Open,High,Low,Close\n"
    "2024-03-13,1,2,0.5,1.5\n"
    "2024-03-14,1,2,0.5,1.6\n"
    "2024-03-15,1,2,0.5,1.7\n";

// Files that grow while their histories are open, on the real clock: the watcher's and the
// timers' events arrive while the test waits.
class LiveFileTest : public TextFileTest {
  protected:
    // Waits until the listener has been told of count changes in all.
    static bool WaitForChanges(const RecordingListener& listener, size_t count) {
        return PumpUntil([&] { return listener.changed.size() >= count; }, 10000);
    }
    int Open(const QString& symbol, TQVInterval interval, int bars, RecordingListener& listener) {
        const int handle = Request(QString(), symbol, interval, bars);
        Interface().AttachDataSource(handle, &listener);
        return handle;
    }
};

TEST_F(LiveFileTest, RowsAppendedReachTheHistoriesOfTheFile) {
    Write("ABC.csv", kThreeDays);
    Create();
    RecordingListener daily;
    RecordingListener weekly;
    const int days = Open("ABC", qviDaily, 2, daily);
    const int weeks = Open("ABC", qviWeekly, 900, weekly);
    ASSERT_EQ(Interface().GetNumBars(days), 2);
    ASSERT_EQ(Interface().GetNumBars(weeks), 1);
    states.clear();

    // Monday: a new daily bar, and a new week.
    Append("ABC.csv", "2024-03-18,1.7,2.5,1.6,2.4\n");
    ASSERT_TRUE(WaitForChanges(daily, 1));
    ASSERT_TRUE(WaitForChanges(weekly, 1));
    EXPECT_EQ(daily.changed, std::vector{days});
    EXPECT_EQ(weekly.changed, std::vector{weeks});
    EXPECT_TRUE(daily.received.empty());
    // The history grows past the bars first wanted: its data source adds the new bars.
    ASSERT_EQ(Interface().GetNumBars(days), 3);
    EXPECT_EQ(BarValues(Bar(days, 0)), BarValues(Day(2024, 3, 18), 1.7, 2.5, 1.6, 2.4, 0));
    EXPECT_EQ(BarValues(Bar(days, -2)).dateTime, Day(2024, 3, 14));
    EXPECT_EQ(Interface().GetNumBars(weeks), 2);
    EXPECT_EQ(states, (std::vector{FeedState::Activity, FeedState::Activity}));

    // Tuesday: the week's bar changes in place.
    Append("ABC.csv", "2024-03-19,2.4,3,2.3,2.9\n");
    ASSERT_TRUE(WaitForChanges(weekly, 2));
    EXPECT_EQ(Interface().GetNumBars(weeks), 2);
    EXPECT_EQ(BarValues(Bar(weeks, 0)), BarValues(Day(2024, 3, 18), 1.7, 3, 1.6, 2.9, 0));
    EXPECT_EQ(Interface().GetNumBars(days), 4);
}

TEST_F(LiveFileTest, ALineStillBeingWrittenIsReadAgainWhenItIsFinished) {
    Write("ABC.csv", kThreeDays);
    Create();
    RecordingListener listener;
    const int handle = Open("ABC", qviDaily, 900, listener);

    // Half a row: nothing to tell, and nothing malformed to report.
    Append("ABC.csv", "2024-03-18,1.7,2.5");
    // A row that reads, but whose close is still being written.
    Append("ABC.csv", ",1.6,2.4");
    ASSERT_TRUE(WaitForChanges(listener, 1));
    ASSERT_EQ(Interface().GetNumBars(handle), 4);
    EXPECT_EQ(BarValues(Bar(handle, 0)).close, 2.4);

    Append("ABC.csv", "5\n");
    ASSERT_TRUE(WaitForChanges(listener, 2));
    EXPECT_EQ(Interface().GetNumBars(handle), 4);
    EXPECT_EQ(BarValues(Bar(handle, 0)).close, 2.45);
    EXPECT_TRUE(LoggedStarting("TextData", "ABC.csv: ").isEmpty());
}

TEST_F(LiveFileTest, AMalformedRowAppendedIsReportedWithItsLineAndSkipped) {
    Write("ABC.csv", kThreeDays);
    Create();
    RecordingListener listener;
    const int handle = Open("ABC", qviDaily, 900, listener);
    Append("ABC.csv", "2024-03-18,1,2,0.5,oops\n2024-03-19,1,2,0.5,1.9\n2024-03-20,x\n");
    ASSERT_TRUE(WaitForChanges(listener, 1));
    EXPECT_EQ(Interface().GetNumBars(handle), 4);
    EXPECT_EQ(BarValues(Bar(handle, 0)).dateTime, Day(2024, 3, 19));
    EXPECT_EQ(LoggedStarting("TextData", "ABC.csv: "),
              QStringList{QStringLiteral("ABC.csv: 2 rows skipped (first at line 5: \"oops\" is "
                                         "not a number)")});
    EXPECT_EQ(Interface().HistoryNote(handle),
              QStringLiteral("2 rows skipped (first at line 5: \"oops\" is not a number)"));
}

TEST_F(LiveFileTest, AFileReplacedByALongerOneIsFollowedOn) {
    Write("Intraday/EURUSD.csv",
          "Date,Time,Open,High,Low,Close,Volume\n"
          "2024-03-15,10:00,1,2,0.5,1.5,10\n2024-03-15,10:05,1,2,0.5,1.6,10\n");
    Create();
    RecordingListener listener;
    const int quarter = Open("EURUSD", qviMin15, 900, listener);
    ASSERT_EQ(Interface().GetNumBars(quarter), 1);

    // Exporters often write a new file aside and move it over the old one.
    QSaveFile replacement(PathOf("Intraday/EURUSD.csv"));
    ASSERT_TRUE(replacement.open(QIODevice::WriteOnly));
    replacement.write(
        "Date,Time,Open,High,Low,Close,Volume\n"
        "2024-03-15,10:00,1,2,0.5,1.5,10\n2024-03-15,10:05,1,2,0.5,1.6,10\n"
        "2024-03-15,10:10,1.6,2.2,0.5,1.8,10\n2024-03-15,10:15,1.8,2,1.7,1.9,10\n");
    ASSERT_TRUE(replacement.commit());
    ASSERT_TRUE(WaitForChanges(listener, 1));
    ASSERT_EQ(Interface().GetNumBars(quarter), 2);
    EXPECT_EQ(BarValues(Bar(quarter, -1)),
              BarValues(Day(2024, 3, 15, 10, 0), 1, 2.2, 0.5, 1.8, 30));
    EXPECT_EQ(BarValues(Bar(quarter, 0)),
              BarValues(Day(2024, 3, 15, 10, 15), 1.8, 2, 1.7, 1.9, 10));

    // The new file is watched as the old one was.
    Append("Intraday/EURUSD.csv", "2024-03-15,10:20,1.9,2.1,1.8,2.0,10\n");
    ASSERT_TRUE(WaitForChanges(listener, 2));
    EXPECT_EQ(BarValues(Bar(quarter, 0)),
              BarValues(Day(2024, 3, 15, 10, 15), 1.8, 2.1, 1.7, 2.0, 20));
}

// A file first read with one bar looks daily; the five-minute bars written after it are
// joined into that day's bar, and the file then offers its own interval.
TEST_F(LiveFileTest, BarsOfAFinerSpacingAreJoinedIntoTheOpenHistory) {
    Write("EURUSD.csv", "Date,Time,Open,High,Low,Close,Volume\n2024-03-15,10:00,1,2,0.5,1.5,10\n");
    Create();
    RecordingListener listener;
    const int daily = Open("EURUSD", qviDaily, 900, listener);
    ASSERT_EQ(Interface().GetNumBars(daily), 1);
    Append("EURUSD.csv",
           "2024-03-15,10:05,1.5,2.5,1.4,2.4,20\n2024-03-15,10:10,2.4,2.6,2.2,2.5,30\n");
    ASSERT_TRUE(WaitForChanges(listener, 1));
    ASSERT_EQ(Interface().GetNumBars(daily), 1);
    EXPECT_EQ(BarValues(Bar(daily, 0)), BarValues(Day(2024, 3, 15), 1, 2.6, 0.5, 2.5, 60));
    EXPECT_TRUE(Interface().SymbolIntervals({"", "EURUSD", ""}).test(qviMin5));
    RecordingListener fiveMinutes;
    const int minutes = Open("EURUSD", qviMin5, 900, fiveMinutes);
    EXPECT_EQ(Interface().GetNumBars(minutes), 3);
}

// New files in the folder and its subfolders are listed without choosing the folder again;
// files that go are dropped.
TEST_F(LiveFileTest, TheIndexFollowsFilesThatComeAndGo) {
    Write("ABC.csv", kThreeDays);
    Write("Daily/XYZ.csv", kThreeDays);
    Create();
    int changes = 0;
    QObject::connect(&Interface(), &TQVInterfaceData::IndexChanged, [&changes] { ++changes; });
    const auto symbols = [this] {
        QStringList listed;
        for (const TQVSymbolEntry& entry : Interface().IndexEntries()) {
            listed.append(entry.Folder + '/' + entry.Symbol);
        }
        return listed;
    };
    ASSERT_EQ(symbols(), (QStringList{"/ABC", "Daily/XYZ"}));

    Write("NEW.csv", kThreeDays);
    Write("Daily/MORE.txt", kThreeDays);
    ASSERT_TRUE(PumpUntil([&] { return symbols().size() == 4; }, 10000))
        << symbols().join(' ').toStdString();
    EXPECT_EQ(symbols(), (QStringList{"/ABC", "/NEW", "Daily/MORE", "Daily/XYZ"}));
    EXPECT_GE(changes, 1);
    EXPECT_NE(Request(QString(), "NEW", qviDaily), 0);

    // A new subfolder is watched as well.
    Write("Weekly/W.csv", kThreeDays);
    ASSERT_TRUE(PumpUntil([&] { return symbols().contains("Weekly/W"); }, 10000));
    Write("Weekly/V.csv", kThreeDays);
    ASSERT_TRUE(PumpUntil([&] { return symbols().contains("Weekly/V"); }, 10000));

    QFile::remove(PathOf("ABC.csv"));
    ASSERT_TRUE(PumpUntil([&] { return !symbols().contains("/ABC"); }, 10000));
    EXPECT_FALSE(LoggedStarting("TextIndex", "5 price files").isEmpty());
}

TEST_F(LiveFileTest, AReleasedHistoryHearsNoMore) {
    Write("ABC.csv", kThreeDays);
    Write("XYZ.csv", kThreeDays);
    Create();
    RecordingListener released;
    RecordingListener kept;
    const int gone = Open("ABC", qviDaily, 900, released);
    Open("XYZ", qviDaily, 900, kept);
    Interface().ReleaseFeed(gone);
    Append("ABC.csv", "2024-03-18,1,2,0.5,1.8\n");
    Append("XYZ.csv", "2024-03-18,1,2,0.5,1.8\n");
    ASSERT_TRUE(WaitForChanges(kept, 1));
    EXPECT_TRUE(released.changed.empty());
}

}  // namespace
