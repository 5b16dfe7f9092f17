/*
 * Builds folders of price files through the TextFileTest fixture, creates the text interface over
 * them and checks what it reports: the index entries and their problems, the intervals each symbol
 * offers, history requests with their handles, bars, refusals and notes, and the lines it logs.
 * Helpers write ten daily rows or twelve five-minute rows and take a snapshot of every file below
 * a folder, so a test can show the folder was left untouched. A scoped guard drops a root thread's
 * ability to read any file, so that a file without read permission can actually fail to open.
 */
#include <QDirIterator>
#include <QLocale>

#include <gtest/gtest.h>

#include <map>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "barvalues.h"
#include "base/platform/platform.h"
#include "textfilefixture.h"

namespace {

// Hour and minute default to midnight and seconds are always zero, which matches the time of a bar
// read from a row that has a date only.
double Day(int year, int month, int day, int hour = 0, int minute = 0) {
    return EncodeDateTime(year, month, day, hour, minute, 0);
}

// Ten weekdays from Monday 4 March 2024, closing at 100.5, 101.5, ...
QByteArray TenDays() {
    // Row i opens at 100 + i, reaches 101 + i and 99 + i and closes at 100.5 + i; the last row (i
    // = 9, 15 March) gives 109, 110, 108, 109.5, the values the history tests expect for the
    // newest daily bar.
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
    // The time is written as hhmmss: 100000 + i * 500 gives 100000 (10:00:00), 100500 (10:05:00)
    // and so on up to 105500 (10:55:00) for i = 11; stepping by 500 gives valid times only while i
    // stays below 12.
    for (int i = 0; i < 12; ++i) {
        text += "EURUSD,5,20240315," + QByteArray::number(100000 + i * 500).rightJustified(6, '0') +
                ",1.08,1.09,1.07,1.085,10\n";
    }
    return text;
}

// Name, size and time of change of every file below a folder.
std::map<QString, std::pair<qint64, QDateTime>> Snapshot(const QString& folder) {
    std::map<QString, std::pair<qint64, QDateTime>> files;
    // Hidden and system entries are included so that hidden files, hidden folders and dangling
    // links count as well; size and time of change together show any file that is added, removed
    // or rewritten.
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
        // XYZ.csv and XYZ.txt share a base name in one folder, and the expected index lists both
        // with their extensions kept as the symbol, unlike the other entries.
        Write("Daily/XYZ.csv", TenDays());
        Write("Daily/XYZ.txt", TenDays());
        Write("Daily/README.txt", "These files come from my broker.\n");
        Write("Daily/deep/ZZZ.csv", TenDays());
        Write(".cache/Q.csv", TenDays());
        Write("Intraday/EURUSD.csv", FiveMinutes());
        // The link points at a file that is never written, so gone.csv is listed by name but
        // reports that it cannot be read.
        QFile::link(PathOf("Daily/missing.csv"), PathOf("Daily/gone.csv"));
    }
    // Flattens each entry to folder, symbol, file name and problem so a whole index can be
    // compared with one literal list.
    std::vector<std::array<QString, 4>> Entries() {
        std::vector<std::array<QString, 4>> entries;
        for (const TQVSymbolEntry& entry : Interface().IndexEntries()) {
            entries.push_back({entry.Folder, entry.Symbol, entry.Name, entry.Problem});
        }
        return entries;
    }
    // An empty result means either that the entry has no problem or that no entry matches; the
    // tests tell the two apart only through other checks.
    QString ProblemOf(const QString& folder, const QString& symbol) {
        for (const TQVSymbolEntry& entry : Interface().IndexEntries()) {
            if (entry.Folder == folder && entry.Symbol == symbol) {
                return entry.Problem;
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
    // Creating the interface reports Ready once and nothing else.
    EXPECT_EQ(states, std::vector{FeedState::Ready});
    using Entry = std::array<QString, 4>;
    // Listing reads names only: what the names tell is known at once.
    EXPECT_EQ(Entries(), (std::vector<Entry>{
                             {"", "ABC", "ABC.csv", ""},
                             {"Daily", "gone", "gone.csv",
                              "Daily/gone.csv cannot be read: no such file or directory"},
                             {"Daily", "README", "README.txt", ""},
                             {"Daily", "XYZ.csv", "XYZ.csv", ""},
                             {"Daily", "XYZ.txt", "XYZ.txt", ""},
                             {"Intraday", "EURUSD", "EURUSD.csv", ""},
                         }));
    EXPECT_TRUE(logged.contains(QStringLiteral("TextData|Reading price files from ") + Folder()));
    // The count of six matches the entries above: the unlisted files are not counted.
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
    // Setting a readable folder makes the interface entitled and lists its single file at once.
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
                fiveMinutes.test(qviMin60) && fiveMinutes.test(qviDaily) &&
                fiveMinutes.test(qviMonthly));
    EXPECT_FALSE(fiveMinutes.test(qviMin1) || fiveMinutes.test(qviMin3));
    // ABC.csv lies at the top of the folder, not in Daily, so naming the wrong folder offers no
    // intervals.
    EXPECT_TRUE(text.SymbolIntervals({"Daily", "ABC", ""}).none()) << "not in that folder";
    // The services' own intervals are what the traits say.
    EXPECT_TRUE(TQVInterfaceText::FeedTraits().Serves(qviMin3));
}

TEST_F(InterfaceTextTest, AFileThatCannotBeChartedSaysWhyInItsEntryTheRefusalAndTheLogOnce) {
    WriteFolder();
    Write("Daily/EMPTY.csv", "");
    Write("Daily/BLANK.txt", "\n\n");
    TQVInterfaceText& text = Create();
    const struct {
        const char* symbol;
        const char* why;
    } files[] = {
        {"README", "Daily/README.txt has no header naming Date, Open, High, Low and Close"},
        {"EMPTY", "Daily/EMPTY.csv is empty"},
        {"BLANK", "Daily/BLANK.txt is empty"},
        {"gone", "Daily/gone.csv cannot be read: no such file or directory"},
    };
    // Each file is asked about twice: problems found while reading are logged once per file, while
    // each refused history request logs its own line, giving the count of 2 below.
    for (int ask = 0; ask < 2; ++ask) {
        for (const auto& file : files) {
            SCOPED_TRACE(file.symbol);
            EXPECT_TRUE(text.SymbolIntervals({"Daily", file.symbol, ""}).none());
            EXPECT_EQ(Request("Daily", file.symbol, qviDaily), 0);
            EXPECT_EQ(text.HistoryRefusal(), QLatin1String(file.why));
            EXPECT_EQ(ProblemOf("Daily", file.symbol), QLatin1String(file.why));
        }
    }
    EXPECT_EQ(LoggedStarting("TextData", "Daily/README.txt has no header").size(), 1);
    EXPECT_EQ(LoggedStarting("TextData", "Daily/gone.csv cannot be read").size(), 1);
    EXPECT_EQ(LoggedStarting("TextHistory", "No history: Daily/README.txt has no header").size(),
              2);
    // A history that is given clears the refusal.
    EXPECT_NE(Request("", "ABC", qviDaily), 0);
    EXPECT_TRUE(text.HistoryRefusal().isEmpty());
    // Asking for five-minute bars from a file of daily bars is refused and sets a new refusal,
    // replacing the cleared one.
    EXPECT_EQ(Request("", "ABC", qviMin5), 0);
    EXPECT_EQ(text.HistoryRefusal(),
              QStringLiteral("ABC.csv holds Daily bars, which make no 5 Minutes bars"));
}

// Root reads every file whatever its permissions: while one lives, the calling thread (which
// reads the files) gives up the capabilities that let it, and takes them back after.
class FilePermissionsHonoured {
  public:
    FilePermissionsHonoured() {
        // Without root the file permissions already apply, so nothing needs to be given up.
        if (::geteuid() != 0) {
            honoured_ = true;
            return;
        }
        // If the capabilities cannot be read, honoured_ stays false and the test using the guard
        // is skipped.
        if (::syscall(SYS_capget, &header_, saved_) != 0) {
            return;
        }
        __user_cap_data_struct dropped[2] = {saved_[0], saved_[1]};
        // Both capability numbers are below 32, so they live in the first data word; only the
        // effective set is cleared, the permitted set is kept, which lets the destructor raise
        // them again.
        dropped[0].effective &= ~((1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH));
        dropped_ = ::syscall(SYS_capset, &header_, dropped) == 0;
        honoured_ = dropped_;
    }
    ~FilePermissionsHonoured() {
        // Restores the saved sets only when the drop succeeded, so a failed capset is never
        // followed by one that would change nothing.
        if (dropped_) {
            ::syscall(SYS_capset, &header_, saved_);
        }
    }
    // A copy would restore the same saved sets a second time when it is destroyed.
    FilePermissionsHonoured(const FilePermissionsHonoured&) = delete;
    FilePermissionsHonoured& operator=(const FilePermissionsHonoured&) = delete;

    bool Honoured() const { return honoured_; }

  private:
    // Version 3 of the capability interface uses two data words; a pid of 0 means the calling
    // thread.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
    bool honoured_ = false;
};

// Files without read permission say so before anyone picks them.
TEST_F(InterfaceTextTest, AFileWithoutReadPermissionIsMarkedBeforeItIsPicked) {
    // The guard lives for the whole test, so creating the interface and the idle reading of files
    // both run without the read override.
    const FilePermissionsHonoured permissions;
    if (!permissions.Honoured()) {
        GTEST_SKIP() << "this root process cannot give up reading every file";
    }
    Write("LOCKED.csv", TenDays());
    // Leaving only the owner's write permission removes every read permission from the file.
    QFile::setPermissions(PathOf("LOCKED.csv"), QFileDevice::WriteOwner);
    TQVInterfaceText& text = Create();
    // The problem is known only after the idle look at the start of each file, so the test pumps
    // events until it appears.
    ASSERT_TRUE(PumpUntil([&] { return !ProblemOf("", "LOCKED").isEmpty(); }, 10000));
    EXPECT_EQ(ProblemOf("", "LOCKED"),
              QStringLiteral("LOCKED.csv cannot be read: permission denied"));
    EXPECT_EQ(Request("", "LOCKED", qviDaily), 0);
    EXPECT_EQ(text.HistoryRefusal(),
              QStringLiteral("LOCKED.csv cannot be read: permission denied"));
}

// The start of every listed file is looked at while the program is idle: files that cannot be
// charted are marked before they are picked, and the index tells its users.
TEST_F(InterfaceTextTest, FilesThatCannotBeChartedAreMarkedBeforeTheyArePicked) {
    WriteFolder();
    Write("Daily/EMPTY.csv", "");
    TQVInterfaceText& text = Create();
    int changes = 0;
    // Counts index change signals to show that marking a problem is announced to the index's
    // users.
    QObject::connect(&text, &TQVInterfaceData::IndexChanged, [&changes] { ++changes; });
    ASSERT_TRUE(PumpUntil([&] { return !ProblemOf("Daily", "EMPTY").isEmpty(); }, 10000));
    EXPECT_GE(changes, 1);
    EXPECT_EQ(ProblemOf("Daily", "EMPTY"), QStringLiteral("Daily/EMPTY.csv is empty"));
    EXPECT_EQ(ProblemOf("Daily", "README"),
              QStringLiteral("Daily/README.txt has no header naming Date, Open, High, Low and "
                             "Close"));
    EXPECT_TRUE(ProblemOf("", "ABC").isEmpty());
    EXPECT_TRUE(ProblemOf("Intraday", "EURUSD").isEmpty());
}

TEST_F(InterfaceTextTest, HistoriesHonourTheBarsWantedAndCountBackFromTheNewest) {
    Write("ABC.csv", TenDays());
    TQVInterfaceText& text = Create();
    // The first handle given is 1; three bars are asked of ten, so only the newest three are kept.
    const int handle = Request("", "ABC", qviDaily, 3);
    ASSERT_EQ(handle, 1);
    EXPECT_TRUE(text.IsHistoryReady(handle));
    ASSERT_EQ(text.GetNumBars(handle), 3);
    // Offset 0 is the newest bar and negative offsets go back; 13 March is two bars before 15
    // March.
    EXPECT_EQ(BarValues(Bar(handle, 0)), BarValues(Day(2024, 3, 15), 109, 110, 108, 109.5, 1000));
    EXPECT_EQ(BarValues(Bar(handle, -2)), BarValues(Day(2024, 3, 13), 107, 108, 106, 107.5, 1000));
    // An offset after the newest bar or before the oldest kept bar gives empty bar values.
    EXPECT_EQ(BarValues(Bar(handle, 1)), BarValues());
    EXPECT_EQ(BarValues(Bar(handle, -3)), BarValues());

    // Nine hundred bars are asked but the ten days make two weeks; the week of 11 March opens at
    // 105 (i = 5), reaches 110 and 104, closes at 109.5 and sums five volumes of 1000 to 5000.
    const int weekly = Request("", "ABC", qviWeekly, 900);
    EXPECT_EQ(weekly, 2);
    ASSERT_EQ(text.GetNumBars(weekly), 2);
    EXPECT_EQ(BarValues(Bar(weekly, 0)), BarValues(Day(2024, 3, 11), 105, 110, 104, 109.5, 5000));

    // An interval the file cannot make, or a symbol not in the index, gives no history.
    EXPECT_EQ(Request("", "ABC", qviMin60), 0);
    EXPECT_EQ(LoggedStarting("TextHistory",
                             "No history: ABC.csv holds Daily bars, which make no 60 Minutes "
                             "bars")
                  .size(),
              1);
    EXPECT_EQ(Request("", "NOPE", qviDaily), 0);

    text.ReleaseFeed(handle);
    EXPECT_FALSE(text.IsHistoryReady(handle));
    EXPECT_EQ(text.GetNumBars(handle), 0);
    EXPECT_EQ(BarValues(Bar(handle, 0)), BarValues());
    EXPECT_EQ(text.GetNumBars(weekly), 2) << "the other history stays";
    // After handles 1 and 2, the next handle is 3 although handle 1 was released.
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
    // Reloading the index lists the new file, so ABC is now in two folders.
    Interface().LoadIndex();
    // With two ABC files and no folder given, a symbol in another case no longer picks one of
    // them.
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
    // Ten rows less the two skipped give eight bars, and the second request for the same file does
    // not log the report again.
    EXPECT_EQ(text.GetNumBars(first), 8);
    EXPECT_NE(second, 0);
    EXPECT_EQ(LoggedStarting("TextData", "Daily/BAD.csv: "),
              QStringList{QStringLiteral("Daily/BAD.csv: 2 rows skipped (first at line 4: "
                                         "\"1O2\" is not a number)")});
    EXPECT_EQ(text.HistoryNote(first),
              QStringLiteral("2 rows skipped (first at line 4: \"1O2\" is not a number)"));
}

TEST_F(InterfaceTextTest, TheNoteSaysHowDatesThatCouldBeEitherWayWereRead) {
    // EITHER has one date that reads either way; ORDER has two dates that are each ambiguous;
    // DAYFIRST has 13/02, which can only be day first.
    Write("EITHER.csv", "Date,Open,High,Low,Close\n05/06/2024,1,2,0.5,1.5\n");
    Write("ORDER.csv",
          "Date,Open,High,Low,Close\n12/01/2026,1,2,0.5,1.5\n12/02/2026,1,2,0.5,1.5\n");
    Write("DAYFIRST.csv",
          "Date,Open,High,Low,Close\n12/02/2024,1,2,0.5,1.5\n13/02/2024,1,2,0.5,1.5\n");
    // The default locale is changed only while the histories are requested, then restored before
    // the expectations so later tests see the previous locale.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TQVInterfaceText& text = Create();
    const int either = Request("", "EITHER", qviDaily);
    const int order = Request("", "ORDER", qviDaily);
    const int dayFirst = Request("", "DAYFIRST", qviDaily);
    QLocale::setDefault(previous);
    // The newest ORDER bar is 2 December 2026, so its dates were read month first.
    EXPECT_EQ(BarValues(Bar(order, 0)).dateTime, Day(2026, 12, 2));
    EXPECT_EQ(text.HistoryNote(either),
              QStringLiteral("Dates read as MM/dd/yyyy, this computer's order, as they read "
                             "either way"));
    EXPECT_EQ(text.HistoryNote(order),
              QStringLiteral("Dates read as MM/dd/yyyy, the order that keeps them in sequence"));
    // DAYFIRST's dates were settled by a day over 12, so no note is given for them.
    EXPECT_TRUE(text.HistoryNote(dayFirst).isEmpty());
    EXPECT_EQ(LoggedStarting("TextData", "EITHER.csv: "),
              QStringList{QStringLiteral("EITHER.csv: Dates read as MM/dd/yyyy, this computer's "
                                         "order, as they read either way")});
    EXPECT_TRUE(LoggedStarting("TextData", "DAYFIRST.csv").isEmpty());
}

TEST_F(InterfaceTextTest, NothingIsEverWrittenIntoTheFolder) {
    WriteFolder();
    const auto before = Snapshot(Folder());
    TQVInterfaceText& text = Create();
    // Iterates over a copy of the entries, so a change to the index made by the calls inside the
    // loop cannot disturb the loop.
    for (const TQVSymbolEntry& entry : std::vector(text.IndexEntries())) {
        text.SymbolIntervals(entry);
        const int handle = text.RequestHistory(entry.Folder, entry.Symbol, qviDaily, 900);
        text.ReleaseFeed(handle);
    }
    Request("Intraday", "EURUSD", qviMin30);
    // Destroying the interface first means anything written while it shuts down is also caught by
    // the comparison.
    interface_.reset();
    EXPECT_EQ(Snapshot(Folder()), before);
}

}  // namespace
