#include <QDirIterator>

#include <gtest/gtest.h>

#include <map>

#include "barvalues.h"
#include "textfilefixture.h"

namespace {

double Day(int year, int month, int day, int hour = 0, int minute = 0) {
    return EncodeDateTime(year, month, day, hour, minute, 0);
}

// Ten weekdays from Monday 4 March 2024, closing at 100.5, 101.5, ...
QByteArray TenDays() {
    QByteArray text = "Date,Open,High,Low,Close,Volume\n";
    int i = 0;
    for (const char* day : {"04", "05", "06", "07", "08", "11", "12", "13", "14", "15"}) {
        text += QByteArray("2024-03-") + day + ',' + QByteArray::number(100 + i) + ',' +
                QByteArray::number(101 + i) + ',' + QByteArray::number(99 + i) + ',' +
                QByteArray::number(100.5 + i) + ",1000\n";
        ++i;
    }
    return text;
}

// Twelve five-minute bars from 10:00 on Friday 15 March 2024.
QByteArray FiveMinutes() {
    QByteArray text = "<TICKER>,<PER>,<DATE>,<TIME>,<OPEN>,<HIGH>,<LOW>,<CLOSE>,<VOL>\n";
    for (int i = 0; i < 12; ++i) {
        text += "EURUSD,5,20240315," + QByteArray::number(100000 + i * 500).rightJustified(6, '0') +
                ",1.08,1.09,1.07,1.085,10\n";
    }
    return text;
}

// Name, size and time of change of every file below a folder.
std::map<QString, std::pair<qint64, QDateTime>> Snapshot(const QString& folder) {
    std::map<QString, std::pair<qint64, QDateTime>> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        files[info.filePath()] = {info.size(), info.lastModified()};
    }
    return files;
}

class InterfaceTextTest : public TextFileTest {
  protected:
    // A folder with files at the top, in subfolders, and ones that are not listed.
    void WriteFolder() {
        Write("ABC.csv", TenDays());
        Write("notes.md", "not a price file by its name\n");
        Write(".hidden.csv", TenDays());
        Write("Daily/XYZ.csv", TenDays());
        Write("Daily/XYZ.txt", TenDays());
        Write("Daily/README.txt", "These files come from my broker.\n");
        Write("Daily/deep/ZZZ.csv", TenDays());
        Write(".cache/Q.csv", TenDays());
        Write("Intraday/EURUSD.csv", FiveMinutes());
        QFile::link(PathOf("Daily/missing.csv"), PathOf("Daily/gone.csv"));
    }
    std::vector<std::array<QString, 3>> Entries() {
        std::vector<std::array<QString, 3>> entries;
        for (const TQVSymbolEntry& entry : Interface().IndexEntries()) {
            entries.push_back({entry.Folder, entry.Symbol, entry.Name});
        }
        return entries;
    }
    QString NameOf(const QString& folder, const QString& symbol) {
        for (const TQVSymbolEntry& entry : Interface().IndexEntries()) {
            if (entry.Folder == folder && entry.Symbol == symbol) {
                return entry.Name;
            }
        }
        return {};
    }
};

TEST_F(InterfaceTextTest, ThePriceFilesOfTheFolderAndItsSubfoldersAreItsIndex) {
    WriteFolder();
    TQVInterfaceText& text = Create();
    EXPECT_EQ(text.DataSourceKind(), qvdsSNText);
    EXPECT_TRUE(text.IsEntitled());
    EXPECT_FALSE(text.IndexLoading());
    EXPECT_EQ(states, std::vector{FeedState::Ready});
    using Entry = std::array<QString, 3>;
    EXPECT_EQ(Entries(), (std::vector<Entry>{
                             {"", "ABC", "ABC.csv"},
                             {"Daily", "gone", "gone.csv: it cannot be read"},
                             {"Daily", "README", "README.txt"},
                             {"Daily", "XYZ.csv", "XYZ.csv"},
                             {"Daily", "XYZ.txt", "XYZ.txt"},
                             {"Intraday", "EURUSD", "EURUSD.csv"},
                         }));
    EXPECT_TRUE(logged.contains(QStringLiteral("TextData|Reading price files from ") + Folder()));
    EXPECT_TRUE(logged.contains(QStringLiteral("TextIndex|6 price files")));
}

TEST_F(InterfaceTextTest, AFolderThatCannotBeReadGivesNoEntitlementAndNoIndex) {
    TQVTextServices services;
    services.folder = PathOf("no such folder");
    TQVInterfaceText text(services, nullptr);
    EXPECT_FALSE(text.IsEntitled());
    EXPECT_TRUE(text.IndexEntries().empty());

    // It reads a folder that can be read when it is given one.
    Write("Prices/ABC.csv", TenDays());
    text.SetFolder(PathOf("Prices"));
    EXPECT_TRUE(text.IsEntitled());
    ASSERT_EQ(text.IndexEntries().size(), 1u);
    EXPECT_EQ(text.IndexEntries()[0].Symbol, QStringLiteral("ABC"));
}

TEST_F(InterfaceTextTest, EachSymbolOffersTheIntervalsItsFileCanMake) {
    WriteFolder();
    TQVInterfaceText& text = Create();
    const std::bitset<kIntervalCount> daily =
        std::bitset<kIntervalCount>().set(qviDaily).set(qviWeekly).set(qviMonthly);
    EXPECT_EQ(text.SymbolIntervals({"", "ABC", ""}), daily);
    EXPECT_EQ(text.SymbolIntervals({"Daily", "XYZ.txt", ""}), daily);
    const std::bitset<kIntervalCount> fiveMinutes =
        text.SymbolIntervals({"Intraday", "EURUSD", ""});
    EXPECT_TRUE(fiveMinutes.test(qviMin5) && fiveMinutes.test(qviMin15) &&
                fiveMinutes.test(qviMin60));
    EXPECT_FALSE(fiveMinutes.test(qviMin1) || fiveMinutes.test(qviMin3) ||
                 fiveMinutes.test(qviDaily));
    EXPECT_TRUE(text.SymbolIntervals({"Daily", "ABC", ""}).none()) << "not in that folder";
    // The services' own intervals are what the traits say.
    EXPECT_TRUE(TQVInterfaceText::FeedTraits().Serves(qviMin3));
}

TEST_F(InterfaceTextTest, AFileThatCannotBeChartedSaysWhyInItsEntryAndTheLogOnce) {
    WriteFolder();
    TQVInterfaceText& text = Create();
    for (int ask = 0; ask < 2; ++ask) {
        EXPECT_TRUE(text.SymbolIntervals({"Daily", "README", ""}).none());
        EXPECT_EQ(Request("Daily", "README", qviDaily), 0);
        EXPECT_TRUE(text.SymbolIntervals({"Daily", "gone", ""}).none());
        EXPECT_EQ(Request("Daily", "gone", qviDaily), 0);
    }
    EXPECT_EQ(
        NameOf("Daily", "README"),
        QStringLiteral("README.txt: it has no header naming Date, Open, High, Low and Close"));
    EXPECT_TRUE(
        NameOf("Daily", "gone").startsWith(QStringLiteral("gone.csv: it cannot be read (")));
    EXPECT_EQ(LoggedStarting("TextData", "Daily/README.txt cannot be charted: ").size(), 1);
    EXPECT_EQ(LoggedStarting("TextData", "Daily/gone.csv cannot be charted: ").size(), 1);
    EXPECT_EQ(LoggedStarting("TextHistory", "No history in Daily/README.txt: ").size(), 2);
}

TEST_F(InterfaceTextTest, HistoriesHonourTheBarsWantedAndCountBackFromTheNewest) {
    Write("ABC.csv", TenDays());
    TQVInterfaceText& text = Create();
    const int handle = Request("", "ABC", qviDaily, 3);
    ASSERT_EQ(handle, 1);
    EXPECT_TRUE(text.IsHistoryReady(handle));
    ASSERT_EQ(text.GetNumBars(handle), 3);
    EXPECT_EQ(BarValues(Bar(handle, 0)), BarValues(Day(2024, 3, 15), 109, 110, 108, 109.5, 1000));
    EXPECT_EQ(BarValues(Bar(handle, -2)), BarValues(Day(2024, 3, 13), 107, 108, 106, 107.5, 1000));
    EXPECT_EQ(BarValues(Bar(handle, 1)), BarValues());
    EXPECT_EQ(BarValues(Bar(handle, -3)), BarValues());

    const int weekly = Request("", "ABC", qviWeekly, 900);
    EXPECT_EQ(weekly, 2);
    ASSERT_EQ(text.GetNumBars(weekly), 2);
    EXPECT_EQ(BarValues(Bar(weekly, 0)), BarValues(Day(2024, 3, 11), 105, 110, 104, 109.5, 5000));

    // An interval the file cannot make, or a symbol not in the index, gives no history.
    EXPECT_EQ(Request("", "ABC", qviMin60), 0);
    EXPECT_EQ(LoggedStarting("TextHistory",
                             "ABC.csv holds Daily bars, which make no 60 Minutes "
                             "bars")
                  .size(),
              1);
    EXPECT_EQ(Request("", "NOPE", qviDaily), 0);

    text.ReleaseFeed(handle);
    EXPECT_FALSE(text.IsHistoryReady(handle));
    EXPECT_EQ(text.GetNumBars(handle), 0);
    EXPECT_EQ(BarValues(Bar(handle, 0)), BarValues());
    EXPECT_EQ(text.GetNumBars(weekly), 2) << "the other history stays";
    EXPECT_EQ(Request("", "ABC", qviDaily), 3) << "handles are not used twice";
}

TEST_F(InterfaceTextTest, SymbolsAreFoundByFolderOrAloneWithoutRegardToCase) {
    WriteFolder();
    Create();
    EXPECT_NE(Request("Intraday", "EURUSD", qviMin15), 0);
    EXPECT_NE(Request("intraday", "eurusd", qviMin15), 0);
    EXPECT_NE(Request("", "EURUSD", qviMin15), 0);
    // Two folders hold an ABC file: without its folder, only the exact symbol is found.
    Write("Intraday/ABC.csv", FiveMinutes());
    Interface().LoadIndex();
    EXPECT_EQ(Request("", "abc", qviDaily), 0);
    EXPECT_NE(Request("", "ABC", qviDaily), 0);
}

TEST_F(InterfaceTextTest, AMalformedRowIsReportedOncePerFileWithItsLine) {
    QByteArray bad = TenDays();
    bad.replace("2024-03-06,102", "2024-03-06,1O2");  // line 4
    bad.replace("2024-03-12,106", "2024-03-12,abc");  // line 8
    Write("Daily/BAD.csv", bad);
    TQVInterfaceText& text = Create();
    EXPECT_FALSE(text.SymbolIntervals({"Daily", "BAD", ""}).none());
    const int first = Request("Daily", "BAD", qviDaily);
    const int second = Request("Daily", "BAD", qviWeekly);
    EXPECT_EQ(text.GetNumBars(first), 8);
    EXPECT_NE(second, 0);
    EXPECT_EQ(LoggedStarting("TextData", "Daily/BAD.csv: "),
              QStringList{QStringLiteral("Daily/BAD.csv: line 4 skipped, as \"1O2\" is not a "
                                         "number (2 malformed rows skipped)")});
}

TEST_F(InterfaceTextTest, TheLogSaysHowDatesThatCouldBeEitherWayWereRead) {
    Write("EITHER.csv",
          "Date,Open,High,Low,Close\n01/02/2024,1,2,0.5,1.5\n02/02/2024,1,2,0.5,1.5\n");
    Write("DAYFIRST.csv",
          "Date,Open,High,Low,Close\n12/02/2024,1,2,0.5,1.5\n13/02/2024,1,2,0.5,1.5\n");
    Create();
    EXPECT_NE(Request("", "EITHER", qviDaily), 0);
    EXPECT_NE(Request("", "DAYFIRST", qviDaily), 0);
    EXPECT_EQ(BarValues(Bar(1, 0)).dateTime, Day(2024, 2, 2));
    EXPECT_EQ(LoggedStarting("TextData", "EITHER.csv: dates read as "),
              QStringList{QStringLiteral("EITHER.csv: dates read as dd/MM/yyyy, as they could be "
                                         "dd/MM/yyyy or MM/dd/yyyy")});
    EXPECT_TRUE(LoggedStarting("TextData", "DAYFIRST.csv").isEmpty());
}

TEST_F(InterfaceTextTest, NothingIsEverWrittenIntoTheFolder) {
    WriteFolder();
    const auto before = Snapshot(Folder());
    TQVInterfaceText& text = Create();
    for (const TQVSymbolEntry& entry : std::vector(text.IndexEntries())) {
        text.SymbolIntervals(entry);
        const int handle = text.RequestHistory(entry.Folder, entry.Symbol, qviDaily, 900);
        text.ReleaseFeed(handle);
    }
    Request("Intraday", "EURUSD", qviMin30);
    interface_.reset();
    EXPECT_EQ(Snapshot(Folder()), before);
}

}  // namespace
