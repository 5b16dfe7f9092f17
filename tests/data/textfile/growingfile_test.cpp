#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "barvalues.h"
#include "data/textfile/pricefile.h"
#include "tempdatahome.h"

namespace {

// Everything a reading of a file tells its users.
struct FileState {
    std::vector<BarValues> bars;
    QString problem;
    TQVBarSpacing::Kind spacing = TQVBarSpacing::Kind::Unknown;
    int minutes = 0;
    TQVSkippedRows skipped;
    QString note;

    explicit FileState(const TQVPriceFile& file)
        : problem(file.Problem()),
          spacing(file.Spacing().kind),
          minutes(file.Spacing().minutes),
          skipped(file.Skipped()),
          note(file.Note()) {
        for (const PriceBar& bar : file.Bars()) {
            bars.emplace_back(bar);
        }
    }
    bool operator==(const FileState&) const = default;
    friend void PrintTo(const FileState& s, std::ostream* out) {
        *out << s.bars.size() << " bars, problem \"" << s.problem.toStdString() << "\", spacing "
             << static_cast<int>(s.spacing) << '/' << s.minutes << ", skipped " << s.skipped.count
             << " first " << s.skipped.firstLine << " \"" << s.skipped.firstProblem.toStdString()
             << "\", note \"" << s.note.toStdString() << '"';
    }
};

class GrowingFileTest : public ::testing::Test {
  protected:
    QString Path() const { return dir_.filePath(QStringLiteral("GROW.csv")); }

    // Reads the file cut at cut, then cut at middle, then whole; the outcome must be that of
    // reading the whole file at once. Returns whether a refresh read the added rows alone.
    bool Grow(const QByteArray& text, qsizetype cut, qsizetype middle) {
        WriteFileBytes(Path(), text.left(cut));
        TQVPriceFile growing(Path());
        growing.Load();
        WriteFileBytes(Path(), text.left(middle));
        bool appended = growing.Refresh() == TQVPriceFile::Change::Appended;
        WriteFileBytes(Path(), text);
        appended = growing.Refresh() == TQVPriceFile::Change::Appended || appended;
        TQVPriceFile whole(Path());
        whole.Load();
        EXPECT_EQ(FileState(growing), FileState(whole)) << "cut at " << cut << " and " << middle;
        return appended;
    }

    QTemporaryDir dir_;
};

// Every cut of files of every kind, in one step or two: the same bars, spacing, skipped rows
// and notes as reading the whole file. Files whose rows run forward are followed by reading
// what was added; the others (dates whose order the added rows may decide, newest first) are
// read again whole.
TEST_F(GrowingFileTest, AFileReadWhileItGrowsEqualsTheFileReadWhole) {
    const struct {
        const char* name;
        QByteArray text;
        bool followed;
    } files[] = {
        {"daily bars with rows that are no bars, repeats and a step back",
         "Date,Open,High,Low,Close,Volume\n2024-03-11,1,2,0.5,1.5,100\n"
         "2024-03-12,1,2,0.5,1.6,100\n2024-03-12,1,2,0.5,1.7,100\n2024-03-13,1,2,x,1.5,100\n"
         "2024-03-14,1,0.5,2,1.5,100\n2024-03-13,1,2,0.5,1.5,100\n2024-03-15,1,2,0.5,1.8,0\n",
         true},
        {"five-minute bars without a header",
         "2024.03.14,09:30,1.08512,1.08530,1.08490,1.08520,125\n"
         "2024.03.14,09:35,1.08520,1.08560,1.08500,1.08555,98\n"
         "2024.03.14,09:40,1.08555,1.08570,1.08540,1.08561,110\n"
         "2024.03.14,09:45,1.08561,1.08580,1.08550,1.08570,90\n",
         true},
        {"tick counts until a real volume comes",
         "<DATE>\t<TIME>\t<OPEN>\t<HIGH>\t<LOW>\t<CLOSE>\t<TICKVOL>\t<VOL>\n"
         "2024.03.14\t09:30:00\t1.08512\t1.08530\t1.08490\t1.08520\t125\t0\n"
         "2024.03.14\t09:35:00\t1.08520\t1.08560\t1.08500\t1.08555\t98\t0\n"
         "2024.03.14\t09:40:00\t1.08555\t1.08570\t1.08540\t1.08561\t110\t700\n",
         true},
        {"dates that read either way until a day over 12",
         "Date;Open;High;Low;Close\n12/01/2024;1;2;0,5;1,5\n12/02/2024;1;2;0,5;1,5\n"
         "12/03/2024;1;2;0,5;1,5\n12/13/2024;1;2;0,5;1,5\n",
         false},
        {"newest first",
         "\"Date\",\"Price\",\"Open\",\"High\",\"Low\",\"Vol.\"\n"
         "\"Mar 15, 2024\",\"1,085.50\",\"1,080.00\",\"1,090.25\",\"1,079.75\",\"1.2K\"\n"
         "\"Mar 14, 2024\",\"1,080.00\",\"1,075.00\",\"1,082.00\",\"1,070.50\",\"1.1K\"\n",
         false},
        {"old Mac line ends",
         "Date,Open,High,Low,Close\r2024-03-11,1,2,0.5,1.5\r"
         "2024-03-12,1,2,0.5,1.6\r2024-03-13,1,2,0.5,1.7\r",
         true},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        bool appended = false;
        for (qsizetype cut = 0; cut <= file.text.size(); ++cut) {
            const qsizetype middle = cut + (file.text.size() - cut) / 2;
            appended = Grow(file.text, cut, middle) || appended;
        }
        EXPECT_EQ(appended, file.followed);
    }
}

// The row still being written repeated the date before it: once finished it is skipped as a
// repeat, and the bar it repeated stands.
TEST_F(GrowingFileTest, AnUnfinishedRowThatRepeatsADateLosesNoBar) {
    const QByteArray complete =
        "Date,Open,High,Low,Close\n2024-03-14,1,2,0.5,1.5\n2024-03-15,1,2,0.5,1.6\n";
    WriteFileBytes(Path(), complete + "2024-03-15,1,2,0.5,1.7");
    TQVPriceFile file(Path());
    ASSERT_TRUE(file.Load());
    ASSERT_EQ(file.Bars().size(), 2u);
    EXPECT_EQ(BarValues(file.Bars().back()).close, 1.6);
    EXPECT_EQ(file.Skipped().count, 0);

    WriteFileBytes(Path(), complete + "2024-03-15,1,2,0.5,1.75\n2024-03-18,1,2,0.5,1.8\n");
    EXPECT_EQ(file.Refresh(), TQVPriceFile::Change::Appended);
    ASSERT_EQ(file.Bars().size(), 3u);
    EXPECT_EQ(BarValues(file.Bars()[1]).close, 1.6);
    EXPECT_EQ(BarValues(file.Bars()[2]).close, 1.8);
    EXPECT_EQ(file.Skipped().count, 1);
    EXPECT_EQ(file.Skipped().firstLine, 4);
}

// One bar looks daily; the five-minute bars written after it tell the spacing anew.
TEST_F(GrowingFileTest, TheSpacingIsToldAgainAsBarsArrive) {
    const QByteArray first =
        "Date,Time,Open,High,Low,Close,Volume\n2024-03-15,10:00,1,2,0.5,1.5,10\n";
    WriteFileBytes(Path(), first);
    TQVPriceFile file(Path());
    ASSERT_TRUE(file.Load());
    EXPECT_EQ(file.Spacing().kind, TQVBarSpacing::Kind::Daily);

    WriteFileBytes(
        Path(),
        first + "2024-03-15,10:05,1.5,2.5,1.4,2.4,20\n2024-03-15,10:10,2.4,2.6,2.2,2.5,30\n");
    EXPECT_EQ(file.Refresh(), TQVPriceFile::Change::Appended);
    EXPECT_EQ(file.Spacing().kind, TQVBarSpacing::Kind::Minutes);
    EXPECT_EQ(file.Spacing().minutes, 5);
    ASSERT_EQ(file.Bars().size(), 3u);
    // The daily bar is the three joined.
    const std::vector<PriceBar> days = BuildBars(file.Bars(), file.Spacing(), qviDaily);
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(BarValues(days[0]),
              BarValues(EncodeDateTime(2024, 3, 15, 0, 0, 0), 1, 2.6, 0.5, 2.5, 60));
}

}  // namespace
