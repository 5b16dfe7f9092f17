// Chart template files: the exact text written, what is read back, the reading defaults and
// the faults reported to the caller.

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "analysis/qvfunctioncycles.h"
#include "chart/qvtemplate.h"
#include "deepxml.h"
#include "tempdatahome.h"

namespace {

// Each test gets its own temporary folder. The constructor checks it is valid so that a folder
// that could not be made shows up as a test failure, not as a later file fault.
class TemplateTest : public ::testing::Test {
  protected:
    TemplateTest() { EXPECT_TRUE(dir_.isValid()); }

    QString Folder() const { return dir_.path(); }
    QString PathOf(const QString& name) const { return Folder() + QLatin1Char('/') + name; }
    // Make fixes NumberFormat to UK English, so decimals in saved and loaded files use '.'
    // whatever the machine's locale is. A template built only from the folder keeps the default
    // QLocale instead.
    TQVTemplate Make() const {
        TQVTemplate made(Folder());
        made.NumberFormat = QLocale(QLocale::English, QLocale::UnitedKingdom);
        return made;
    }
    // Writes a template file (line ends as given) and returns its path.
    QString Write(const QString& name, const QByteArray& text) const {
        // The bytes are written exactly as given, so tests control line ends and can write
        // malformed or empty content.
        WriteFileBytes(PathOf(name), text);
        return PathOf(name);
    }
    // A file with the three required elements and the given indicators.
    QString WriteWithIndicators(const QString& name, const QByteArray& indicators) const {
        return Write(name, "<QVTemplate><Price/><Fourier/><Volume/><Indicators>" + indicators +
                               "</Indicators></QVTemplate>");
    }
    // Loading into a fresh Make() template means decimals are read with the same UK separator the
    // saves used.
    TQVTemplate Loaded(const QString& path) const {
        TQVTemplate loaded = Make();
        loaded.LoadTemplate(path);
        return loaded;
    }
    // Saves and reads back into a new template.
    TQVTemplate RoundTrip(const TQVTemplate& saved, const QString& name) const {
        // SaveTemplate takes a bare name and adds ".xml" in the template's folder, which is the
        // path read back on the next line.
        EXPECT_TRUE(saved.SaveTemplate(name));
        return Loaded(PathOf(name + QStringLiteral(".xml")));
    }

    // QTemporaryDir removes the folder and its files when the fixture is destroyed, so no test
    // sees another test's templates.
    QTemporaryDir dir_;
};

// Fills the six fields written for every kind (Active, Function, Period, Color, Width, Visible).
// Any kind-specific fields are left for the caller to set through the returned reference.
TQVIndicator& AddKind(TQVTemplate& added, IndicatorType type, int period, TQVColor color) {
    TQVIndicator& indicator = added.Indicators.Add();
    indicator.Active = true;
    indicator.Visible = true;
    indicator.Function = type;
    indicator.Period = period;
    indicator.Color = color;
    indicator.Width = 1;
    return indicator;
}

// One entry of every kind, each with the fields its kind keeps in the file.
TQVTemplate EveryKind(TQVTemplate made) {
    // The entries are added in Function order, so each index equals its kind code. Later tests
    // rely on this: Item(9) is MACD and Item(15) is CCI.
    made.PriceStyle = 2;
    made.LineWidth = 2;
    made.FourierColor = qvcolor::Blue;
    made.FourierWidth = 2;
    made.VolumeVisible = false;
    // This entry is left all zero, so it is written with Width 0, unlike the entries made by
    // AddKind.
    made.Indicators.Add();  // a zero entry: kind "None"
    // Weighted on a moving average is written as Weighted plus WeightedIndex. The same field on
    // the RSI entry below is written as Style.
    AddKind(made, qvitMovingAverage, 18, qvcolor::Fuchsia).Weighted = 1;
    AddKind(made, qvitExpMovingAverage, 12, qvcolor::Green);
    TQVIndicator& bollinger = AddKind(made, qvitBollinger, 20, qvcolor::Blue);
    bollinger.Exponential = 1;
    bollinger.SetDeviation(2.5);
    bollinger.SetSubColor(qvcolor::Green);
    bollinger.SetSubWidth(1);
    bollinger.SubVisible = 1;
    // For Cycles-Trig, SetCycles writes SubVisible, so this entry has no Smooth child.
    // Cycles-Array keeps its mode in Exponential, which leaves SubVisible free for the Smooth
    // line.
    AddKind(made, qvitCyclesTrig, 0, qvcolor::Red).SetCycles(qv::qvcBartTrade);
    TQVIndicator& array = AddKind(made, qvitCyclesArray, 0, qvcolor::Red);
    array.SetCycles(qv::qvcBartTrade);
    array.SetSubColor(qvcolor::Blue);
    array.SetSubWidth(2);
    array.SubVisible = 1;
    AddKind(made, qvitTrendic, 36, qvcolor::Blue);
    AddKind(made, qvitTrueOBOS, 0, qvcolor::Blue);
    AddKind(made, qvitRelativePrice, 0, qvcolor::Black);
    TQVIndicator& macd = AddKind(made, qvitMACD, 26, qvcolor::Blue);
    macd.Small = 12;
    macd.Signal = 9;
    macd.SetSubColor(qvcolor::Black);
    macd.SetSubWidth(1);
    macd.SubVisible = 1;
    macd.HistColor = qvcolor::Red;
    macd.SetHistWidth(3);
    macd.Exponential = 1;
    AddKind(made, qvitOBV, 0, qvcolor::Black);
    AddKind(made, qvitOBVO, 0, qvcolor::Black).Visible = false;
    AddKind(made, qvitRSI, 22, qvcolor::Blue).Weighted = 1;
    AddKind(made, qvitStochastic, 11, qvcolor::Red);
    AddKind(made, qvitVolatility, 10, qvcolor::Black).Active = false;
    // 0.0125 is written as "0.013", which is why the round-trip test below swaps in a value that
    // survives the file.
    AddKind(made, qvitCCI, 20, qvcolor::Red).SetConstant(0.0125);
    return made;
}

// These creation values differ from the reading defaults in the volume colour: grey here, but red
// when a loaded file leaves it out.
TEST_F(TemplateTest, StartsWithTheCreationValues) {
    const TQVTemplate made(Folder());
    EXPECT_EQ(made.PriceStyle, 0);
    EXPECT_EQ(made.LineColor, qvcolor::Black);
    EXPECT_EQ(made.LineWidth, 1);
    EXPECT_EQ(made.UpColor, qvcolor::White);
    EXPECT_EQ(made.DownColor, qvcolor::Red);
    EXPECT_TRUE(made.FourierVisible);
    EXPECT_EQ(made.FourierColor, qvcolor::Red);
    EXPECT_EQ(made.FourierWidth, 1);
    EXPECT_TRUE(made.VolumeVisible);
    EXPECT_EQ(made.VolumeColor, qvcolor::Grey);
    EXPECT_EQ(made.VolumeWidth, 1);
    EXPECT_EQ(made.Indicators.Count(), 0);
    EXPECT_TRUE(made.FileName().isEmpty());
    EXPECT_EQ(made.NumberFormat, QLocale());
}

// Checks the exact bytes written. Lines end in CRLF, nesting adds two spaces, the shared
// attributes come in a fixed order and colours are six uppercase hex digits. Extra attributes and
// child elements appear only for the kinds that keep them, such as LowBand for Bollinger and
// Exponent and Histogram for MACD.
TEST_F(TemplateTest, WritesTheReadableLayoutWithEveryAttributeInOrder) {
    const TQVTemplate made = EveryKind(Make());
    ASSERT_TRUE(made.SaveTemplate(QStringLiteral("Every Kind")));
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<QVTemplate ID=\"QVTemplates-v1.0\">\r\n"
        "  <Template Name=\"Every Kind\"/>\r\n"
        "  <Price Style=\"2\" LineColor=\"000000\" LineWidth=\"2\" UpColor=\"FFFFFF\" "
        "DownColor=\"FF0000\"/>\r\n"
        "  <Fourier Color=\"0000FF\" Width=\"2\" Visible=\"1\"/>\r\n"
        "  <Volume Color=\"808080\" Width=\"1\" Visible=\"0\"/>\r\n"
        "  <Indicators>\r\n"
        "    <Indicator Active=\"0\" Function=\"0\" Period=\"0\" Color=\"000000\" Width=\"0\" "
        "Visible=\"0\"/>\r\n"
        "    <Indicator Active=\"1\" Function=\"1\" Period=\"18\" Color=\"FF00FF\" Width=\"1\" "
        "Visible=\"1\" Weighted=\"1\" WeightedIndex=\"0\"/>\r\n"
        "    <Indicator Active=\"1\" Function=\"2\" Period=\"12\" Color=\"008000\" Width=\"1\" "
        "Visible=\"1\"/>\r\n"
        "    <Indicator Active=\"1\" Function=\"3\" Period=\"20\" Color=\"0000FF\" Width=\"1\" "
        "Visible=\"1\" Exponential=\"1\" Deviation=\"2.5\">\r\n"
        "      <LowBand Color=\"008000\" Width=\"1\" Visible=\"1\"/>\r\n"
        "    </Indicator>\r\n"
        "    <Indicator Active=\"1\" Function=\"4\" Period=\"0\" Color=\"FF0000\" Width=\"1\" "
        "Visible=\"1\" Cycles=\"3\"/>\r\n"
        "    <Indicator Active=\"1\" Function=\"5\" Period=\"0\" Color=\"FF0000\" Width=\"1\" "
        "Visible=\"1\" Cycles=\"3\">\r\n"
        "      <Smooth Color=\"0000FF\" Width=\"2\" Visible=\"1\"/>\r\n"
        "    </Indicator>\r\n"
        "    <Indicator Active=\"1\" Function=\"6\" Period=\"36\" Color=\"0000FF\" Width=\"1\" "
        "Visible=\"1\"/>\r\n"
        "    <Indicator Active=\"1\" Function=\"7\" Period=\"0\" Color=\"0000FF\" Width=\"1\" "
        "Visible=\"1\"/>\r\n"
        "    <Indicator Active=\"1\" Function=\"8\" Period=\"0\" Color=\"000000\" Width=\"1\" "
        "Visible=\"1\"/>\r\n"
        "    <Indicator Active=\"1\" Function=\"9\" Period=\"26\" Color=\"0000FF\" Width=\"1\" "
        "Visible=\"1\" Small=\"12\" Signal=\"9\">\r\n"
        "      <Exponent Color=\"000000\" Width=\"1\" Visible=\"1\"/>\r\n"
        "      <Histogram Color=\"FF0000\" Width=\"3\" Visible=\"1\"/>\r\n"
        "    </Indicator>\r\n"
        "    <Indicator Active=\"1\" Function=\"10\" Period=\"0\" Color=\"000000\" Width=\"1\" "
        "Visible=\"1\"/>\r\n"
        "    <Indicator Active=\"1\" Function=\"11\" Period=\"0\" Color=\"000000\" Width=\"1\" "
        "Visible=\"0\"/>\r\n"
        "    <Indicator Active=\"1\" Function=\"12\" Period=\"22\" Color=\"0000FF\" Width=\"1\" "
        "Visible=\"1\" Style=\"1\"/>\r\n"
        "    <Indicator Active=\"1\" Function=\"13\" Period=\"11\" Color=\"FF0000\" Width=\"1\" "
        "Visible=\"1\"/>\r\n"
        "    <Indicator Active=\"0\" Function=\"14\" Period=\"10\" Color=\"000000\" Width=\"1\" "
        "Visible=\"1\"/>\r\n"
        "    <Indicator Active=\"1\" Function=\"15\" Period=\"20\" Color=\"FF0000\" Width=\"1\" "
        "Visible=\"1\" Constant=\"0.013\"/>\r\n"
        "  </Indicators>\r\n"
        "</QVTemplate>\r\n";
    // The bytes are compared as std::string so that gtest prints both texts readably on a
    // mismatch.
    EXPECT_EQ(ReadFileBytes(PathOf(QStringLiteral("Every Kind.xml"))).toStdString(),
              expected.toStdString());
    // TemplateText produces the same bytes without touching the disk.
    EXPECT_EQ(made.TemplateText(QStringLiteral("Every Kind")), expected);
    // After the save the folder holds only the one named file, with no temporary or backup file
    // left behind.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList({"Every Kind.xml"}));
}

TEST_F(TemplateTest, EveryKindComesBackAsSaved) {
    TQVTemplate saved = EveryKind(Make());
    // Item(15) is the CCI entry. 0.0125 would come back as 0.013 and break the whole-entry
    // comparison below, while 0.02 is written and read back exactly.
    saved.Indicators.Item(15).SetConstant(0.02);  // two significant digits survive the file
    const TQVTemplate loaded = RoundTrip(saved, QStringLiteral("Kinds"));
    EXPECT_EQ(loaded.FileName(), PathOf(QStringLiteral("Kinds.xml")));
    EXPECT_EQ(loaded.PriceStyle, 2);
    EXPECT_EQ(loaded.LineWidth, 2);
    EXPECT_EQ(loaded.FourierColor, qvcolor::Blue);
    EXPECT_EQ(loaded.FourierWidth, 2);
    EXPECT_FALSE(loaded.VolumeVisible);
    EXPECT_EQ(loaded.VolumeColor, qvcolor::Grey);
    ASSERT_EQ(loaded.Indicators.Count(), saved.Indicators.Count());
    for (int i = 0; i < saved.Indicators.Count(); ++i) {
        // operator== compares whole entries, so every field must come back as saved, including the
        // overlaid ones.
        EXPECT_TRUE(loaded.Indicators.Item(i) == saved.Indicators.Item(i)) << "entry " << i;
    }
    // Item(9) is the MACD entry, whose histogram width shares storage with the deviation.
    EXPECT_EQ(loaded.Indicators.Item(9).HistWidth(), 3);
    EXPECT_EQ(loaded.Indicators.Item(15).Constant(), 0.02);
}

// The flag is written as Visible="0" and read back as false, rather than falling back to the
// creation value true.
TEST_F(TemplateTest, AHiddenFourierLineStaysHidden) {
    TQVTemplate saved = Make();
    saved.FourierVisible = false;
    ASSERT_TRUE(saved.SaveTemplate(QStringLiteral("Hidden")));
    EXPECT_TRUE(ReadFileBytes(PathOf(QStringLiteral("Hidden.xml")))
                    .contains("<Fourier Color=\"FF0000\" Width=\"1\" Visible=\"0\"/>"));
    EXPECT_FALSE(Loaded(PathOf(QStringLiteral("Hidden.xml"))).FourierVisible);
}

// The cycle modes are set straight into the fields, without SetCycles. This shows that saving
// takes Cycles from SubVisible for Cycles-Trig and from Exponential for Cycles-Array, and that
// loading puts the mode back into the same field and leaves the other field at 0.
TEST_F(TemplateTest, CycleModesAreKeptInSubVisibleAndExponential) {
    TQVTemplate saved = Make();
    AddKind(saved, qvitCyclesTrig, 0, qvcolor::Red).SubVisible = qv::qvcBartTrade;
    TQVIndicator& array = AddKind(saved, qvitCyclesArray, 0, qvcolor::Red);
    array.Exponential = qv::qvcBartTrade;
    array.SetSubWidth(1);
    const TQVTemplate loaded = RoundTrip(saved, QStringLiteral("Cycles"));
    const QByteArray text = ReadFileBytes(PathOf(QStringLiteral("Cycles.xml")));
    // Both kinds write the mode under the same attribute name, whichever field holds it.
    EXPECT_EQ(text.count("Cycles=\"3\""), 2);
    const TQVIndicator& trig = loaded.Indicators.Item(0);
    EXPECT_EQ(trig.SubVisible, qv::qvcBartTrade);
    EXPECT_EQ(trig.Exponential, 0);
    EXPECT_EQ(trig.Cycles(), qv::qvcBartTrade);
    const TQVIndicator& read = loaded.Indicators.Item(1);
    EXPECT_EQ(read.Exponential, qv::qvcBartTrade);
    EXPECT_EQ(read.SubVisible, 0);
    EXPECT_EQ(read.Cycles(), qv::qvcBartTrade);
}

TEST_F(TemplateTest, DecimalsHaveTwoSignificantDigitsAndTheLocalesSeparator) {
    const struct {
        QLocale locale;
        double deviation;
        const char* deviationText;
        double constant;
        const char* constantText;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedKingdom), 2, "2.0", 0.015, "0.015"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), 2.5, "2.5", 0.0125, "0.013"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), 2.25, "2.3", 0.00125, "0.001"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), 1234.5, "1200.0", 1.0, "1.000"},
        {QLocale(QLocale::German, QLocale::Germany), 2.5, "2,5", 0.0125, "0,013"},
        {QLocale(QLocale::French, QLocale::France), 2, "2,0", 0.015, "0,015"},
    };
    for (const auto& c : cases) {
        // The template is built directly rather than through Make, so NumberFormat comes from the
        // case.
        TQVTemplate saved(Folder());
        saved.NumberFormat = c.locale;
        AddKind(saved, qvitBollinger, 20, qvcolor::Blue).SetDeviation(c.deviation);
        AddKind(saved, qvitCCI, 20, qvcolor::Red).SetConstant(c.constant);
        const QByteArray text = saved.TemplateText(QStringLiteral("Decimals"));
        EXPECT_TRUE(text.contains(QByteArray("Deviation=\"") + c.deviationText + '"'))
            << c.deviationText;
        EXPECT_TRUE(text.contains(QByteArray("Constant=\"") + c.constantText + '"'))
            << c.constantText;
        // Read back with the same separator.
        WriteFileBytes(PathOf(QStringLiteral("Decimals.xml")), text);
        TQVTemplate loaded(Folder());
        loaded.NumberFormat = c.locale;
        loaded.LoadTemplate(PathOf(QStringLiteral("Decimals.xml")));
        // The expected values are parsed from the written text with the same locale, so this
        // checks reading with the separator, not the precision lost when writing.
        EXPECT_EQ(loaded.Indicators.Item(0).Deviation(), c.locale.toDouble(c.deviationText));
        EXPECT_EQ(loaded.Indicators.Item(1).Constant(), c.locale.toDouble(c.constantText));
    }
}

// Covers a root that is not QVTemplate, whose ID is not checked, and a Price style above 255. It
// also covers text where numbers are expected, empty attributes, empty child elements, and a
// non-Indicator element inside Indicators. The entry added beforehand is replaced, not kept: four
// children give three entries.
TEST_F(TemplateTest, MissingOrUnreadableValuesTakeTheReadingDefaults) {
    TQVTemplate loaded = Make();
    loaded.Indicators.Add();
    loaded.LoadTemplate(Write(
        QStringLiteral("Sparse.xml"),
        "<Other ID=\"unchecked\"><Price Style=\"257\" LineWidth=\"wide\"/><Fourier/>"
        "<Volume/><Indicators><Indicator Function=\"3\" Deviation=\"2;5\"><LowBand/></Indicator>"
        "<Indicator Function=\"15\" Constant=\"\"/><Indicator Function=\"9\"><Exponent/>"
        "<Histogram/></Indicator><Other Function=\"1\"/></Indicators></Other>"));
    // 257 is 256 + 1, so keeping the low byte gives 1.
    EXPECT_EQ(loaded.PriceStyle, 1);  // the low byte
    EXPECT_EQ(loaded.LineColor, qvcolor::Black);
    // "wide" cannot be parsed, so LineWidth takes the reading default of 1 rather than the 2-pixel
    // value of nothing.
    EXPECT_EQ(loaded.LineWidth, 1);
    EXPECT_EQ(loaded.UpColor, qvcolor::White);
    EXPECT_EQ(loaded.DownColor, qvcolor::Red);
    EXPECT_TRUE(loaded.FourierVisible);
    EXPECT_EQ(loaded.FourierColor, qvcolor::Red);
    EXPECT_EQ(loaded.FourierWidth, 1);
    EXPECT_TRUE(loaded.VolumeVisible);
    EXPECT_EQ(loaded.VolumeColor, qvcolor::Red);  // not the grey of a new template
    EXPECT_EQ(loaded.VolumeWidth, 1);
    ASSERT_EQ(loaded.Indicators.Count(), 3);
    const TQVIndicator& bollinger = loaded.Indicators.Item(0);
    // Absent Active and Visible read as false, Period as 0, Color as black and Width as 1.
    EXPECT_FALSE(bollinger.Active);
    EXPECT_FALSE(bollinger.Visible);
    EXPECT_EQ(bollinger.Period, 0);
    EXPECT_EQ(bollinger.Color, qvcolor::Black);
    EXPECT_EQ(bollinger.Width, 1);
    // "2;5" is unreadable, so the deviation falls back to 2.0. An empty Constant gives 0.015.
    EXPECT_EQ(bollinger.Deviation(), 2.0);
    EXPECT_EQ(bollinger.SubColor(), qvcolor::Black);
    EXPECT_EQ(bollinger.SubWidth(), 1);
    EXPECT_EQ(bollinger.SubVisible, 0);
    EXPECT_EQ(loaded.Indicators.Item(1).Constant(), 0.015);
    const TQVIndicator& macd = loaded.Indicators.Item(2);
    // An empty Histogram element gives width 1 and black, and the MACD entry's Exponential stays
    // 0.
    EXPECT_EQ(macd.HistWidth(), 1);
    EXPECT_EQ(macd.HistColor, qvcolor::Black);
    EXPECT_EQ(macd.Exponential, 0);
}

// With no Indicators element, the list held before the load is emptied rather than kept.
TEST_F(TemplateTest, AFileWithoutIndicatorsLoadsAnEmptyList) {
    TQVTemplate loaded = Make();
    loaded.Indicators.Add().Function = qvitRSI;
    loaded.LoadTemplate(
        Write(QStringLiteral("Bare.xml"), "<QVTemplate><Price/><Fourier/><Volume/></QVTemplate>"));
    EXPECT_EQ(loaded.Indicators.Count(), 0);
}

TEST_F(TemplateTest, TheFileLoadedLastIsNotReadAgain) {
    const QString path = WriteWithIndicators(QStringLiteral("Once.xml"), {});
    TQVTemplate loaded = Make();
    loaded.LoadTemplate(path);
    EXPECT_EQ(loaded.Indicators.Count(), 0);
    WriteWithIndicators(QStringLiteral("Once.xml"), "<Indicator Function=\"6\"/>");
    // A load from the same path as the last load is skipped, even though the file on disk has
    // changed since.
    loaded.LoadTemplate(path);
    EXPECT_EQ(loaded.Indicators.Count(), 0);
    // Another path in between, and the file is read again.
    loaded.LoadTemplate(WriteWithIndicators(QStringLiteral("Other.xml"), {}));
    // Loading a different path in between clears that memory, so the changed file is now read and
    // yields its one entry.
    loaded.LoadTemplate(path);
    EXPECT_EQ(loaded.Indicators.Count(), 1);
}

// A missing file throws nothing, since no try surrounds it. Only FileName moves to the new path,
// and every other field and the indicator list stay as they were.
TEST_F(TemplateTest, AMissingFileChangesNothingButTheFileName) {
    TQVTemplate loaded = Make();
    loaded.PriceStyle = 4;
    loaded.Indicators.Add();
    const QString path = PathOf(QStringLiteral("Missing.xml"));
    loaded.LoadTemplate(path);
    EXPECT_EQ(loaded.FileName(), path);
    EXPECT_EQ(loaded.PriceStyle, 4);
    EXPECT_EQ(loaded.Indicators.Count(), 1);
}

TEST_F(TemplateTest, FaultsAreReportedAndLeaveTheTemplateAndTheFileAsTheyWere) {
    const struct {
        const char* file;
        QByteArray text;
        const char* fault;
    } cases[] = {
        {"Broken.xml", "<QVTemplate><Price/><Fourier>",
         "Premature end of document. (line 1, column 29)"},
        {"Mismatch.xml", "<QVTemplate>\r\n  <Price></Fourier>\r\n</QVTemplate>",
         "Opening and ending tag mismatch. (line 2, column"},
        {"Empty.xml", "", "Premature end of document."},
        {"NoPrice.xml", "<QVTemplate><Fourier/><Volume/></QVTemplate>",
         "the Price element is missing from QVTemplate"},
        {"NoVolume.xml", "<QVTemplate><Price/><Fourier/></QVTemplate>",
         "the Volume element is missing from QVTemplate"},
        {"BadColour.xml",
         "<QVTemplate><Price UpColor=\"#GG0000\"/><Fourier/><Volume/></QVTemplate>",
         "the colour \"#GG0000\" of Price UpColor is not hexadecimal"},
        {"ShortColour.xml", "<QVTemplate><Price/><Fourier Color=\"F00\"/><Volume/></QVTemplate>",
         "the colour \"F00\" of Fourier Color is not hexadecimal"},
        {"NoLowBand.xml",
         "<QVTemplate><Price/><Fourier/><Volume/><Indicators><Indicator Function=\"3\"/>"
         "</Indicators></QVTemplate>",
         "the LowBand element is missing from Indicator"},
        {"NoHistogram.xml",
         "<QVTemplate><Price/><Fourier/><Volume/><Indicators><Indicator Function=\"9\">"
         "<Exponent/></Indicator></Indicators></QVTemplate>",
         "the Histogram element is missing from Indicator"},
        {"BadSmooth.xml",
         "<QVTemplate><Price/><Fourier/><Volume/><Indicators><Indicator Function=\"5\">"
         "<Smooth Color=\"blue\"/></Indicator></Indicators></QVTemplate>",
         "the colour \"blue\" of Smooth Color is not hexadecimal"},
        {"Deep.xml", DeeplyNestedXml("<QVTemplate><Price/><Fourier/><Volume/><Indicators>"),
         "elements nested deeper than 64 levels (line 1, column"},
    };
    // Each case first loads this good file and then changes PriceStyle to 5. The checks after the
    // failed load can then tell that the template kept its file name, fields and indicators.
    const QString good = WriteWithIndicators(QStringLiteral("Good.xml"), "<Indicator/>");
    for (const auto& c : cases) {
        TQVTemplate loaded = Make();
        loaded.LoadTemplate(good);
        loaded.PriceStyle = 5;
        const QString path = Write(QString::fromLatin1(c.file), c.text);
        try {
            // A failed load throws TQVTemplateError. Its message names the path first, then the
            // XML parser's fault with its line and column, or the check that failed.
            loaded.LoadTemplate(path);
            // Reaching this line means the bad file loaded without an exception.
            ADD_FAILURE() << c.file << " loaded";
        } catch (const TQVTemplateError& error) {
            const QString message = QString::fromStdString(error.what());
            EXPECT_TRUE(message.startsWith(QStringLiteral("Chart template \"%1\": ").arg(path)))
                << message.toStdString();
            EXPECT_TRUE(message.contains(QLatin1String(c.fault))) << message.toStdString();
        }
        EXPECT_EQ(loaded.FileName(), good) << c.file;
        EXPECT_EQ(loaded.PriceStyle, 5) << c.file;
        EXPECT_EQ(loaded.Indicators.Count(), 1) << c.file;
        // The load must not rewrite or repair the file it rejected.
        EXPECT_EQ(ReadFileBytes(path), c.text) << c.file;
    }
}

// A file over the limits is read, not rejected. The indicators are cut to the first
// kMaxChartIndicators in file order, and every line width is clamped to 0 to 10 pixels. LoadNotes
// then reports each kind of cut once, not once per entry.
TEST_F(TemplateTest, AFileAskingForMoreThanAChartDrawsIsCutAndSaysSo) {
    QByteArray indicators;
    for (int i = 0; i < 10000; ++i) {
        // Period i+1 shows which entries were kept. Only the first entry asks for an oversized
        // width, 2000000000, which must clamp to 10 without overflow.
        indicators += QStringLiteral(R"(<Indicator Active="1" Function="6" Period="%1" )"
                                     R"(Color="0000FF" Width="%2" Visible="1"/>)")
                          .arg(i + 1)
                          .arg(i == 0 ? QStringLiteral("2000000000") : QStringLiteral("1"))
                          .toUtf8();
    }
    const QString path = Write(QStringLiteral("Huge.xml"),
                               "<QVTemplate><Price LineWidth=\"-3\"/><Fourier Width=\"10\"/>"
                               "<Volume Width=\"11\"/><Indicators>" +
                                   indicators + "</Indicators></QVTemplate>");
    const TQVTemplate loaded = Loaded(path);
    ASSERT_EQ(loaded.Indicators.Count(), kMaxChartIndicators);
    EXPECT_EQ(loaded.Indicators.Item(0).Period, 1);
    EXPECT_EQ(loaded.Indicators.Item(kMaxChartIndicators - 1).Period, kMaxChartIndicators);
    // Both sides of each limit: 0 and 10 pixels are kept.
    EXPECT_EQ(loaded.Indicators.Item(0).Width, 10);
    EXPECT_EQ(loaded.Indicators.Item(1).Width, 1);
    // -3 clamps up to 0, 11 clamps down to 10, and 10 itself is kept.
    EXPECT_EQ(loaded.LineWidth, 0);
    EXPECT_EQ(loaded.FourierWidth, 10);
    EXPECT_EQ(loaded.VolumeWidth, 10);
    EXPECT_EQ(loaded.LoadNotes(),
              QStringList({QStringLiteral("it holds 10000 indicators, of which a chart draws the "
                                          "first 32"),
                           QStringLiteral("it asks for line widths outside 0 to 10 pixels, which "
                                          "are drawn within them")}));

    // A file within the limits is read whole, and says nothing.
    TQVTemplate saved = EveryKind(Make());
    // A saved EveryKind file, and one with exactly the limit of entries at width 0, give no notes,
    // because both limits include their end values.
    EXPECT_TRUE(RoundTrip(saved, QStringLiteral("Fits")).LoadNotes().isEmpty());
    QByteArray exactly;
    for (int i = 0; i < kMaxChartIndicators; ++i) {
        exactly += R"(<Indicator Function="6" Width="0"/>)";
    }
    const TQVTemplate full = Loaded(WriteWithIndicators(QStringLiteral("Full.xml"), exactly));
    EXPECT_EQ(full.Indicators.Count(), kMaxChartIndicators);
    EXPECT_TRUE(full.LoadNotes().isEmpty());
}

// TemplateNameFault returns an empty string for a usable name and a message naming the fault
// otherwise. The length is counted in UTF-8 bytes together with ".xml". 251 ASCII letters make 255
// bytes, 125 two-byte letters plus one ASCII letter make 251, and one more letter is too long. A
// leading dot is allowed, but any "..", a slash or backslash, or a control character, including an
// embedded NUL, is refused.
TEST(TemplateNameFault, RefusesWhatWouldLeaveTheFolderOrCannotBeAFileName) {
    const struct {
        QString name;
        const char* fault;  // nullptr: the name is fine
    } cases[] = {
        {QStringLiteral("Swing Trade 2"), nullptr},
        {QStringLiteral("v1.2"), nullptr},
        {QStringLiteral(".hidden"), nullptr},
        {QString(251, QLatin1Char('x')), nullptr},  // with ".xml", the longest a name may be
        {QString(252, QLatin1Char('x')), "too long"},
        {QString(125, QChar(0x00E9)) + QStringLiteral("x"), nullptr},  // two bytes a letter
        {QString(125, QChar(0x00E9)) + QStringLiteral("xx"), "too long"},
        {QString(), "no name"},
        {QStringLiteral("../SNIndex"), "\"/\""},
        {QStringLiteral("a/b"), "\"/\""},
        {QStringLiteral("a\\b"), "\"\\\""},
        {QStringLiteral(".."), "\"..\""},
        {QStringLiteral("a..b"), "\"..\""},
        {QStringLiteral("tab\there"), "control character"},
        {QStringLiteral("nul") + QChar(0) + QStringLiteral("x"), "control character"},
    };
    for (const auto& c : cases) {
        // Labels any failure with the name, since a single test checks every case in this loop.
        SCOPED_TRACE(c.name.toStdString());
        const QString fault = TemplateNameFault(c.name);
        if (c.fault == nullptr) {
            EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
        } else {
            EXPECT_TRUE(fault.contains(QLatin1String(c.fault))) << fault.toStdString();
        }
    }
}

TEST_F(TemplateTest, SavingReplacesAFileAndRefusesBadNames) {
    TQVTemplate saved = Make();
    ASSERT_TRUE(saved.SaveTemplate(QStringLiteral("Layout")));
    saved.PriceStyle = 3;
    // Saving under an existing name replaces the file, as the reload's PriceStyle of 3 shows.
    ASSERT_TRUE(saved.SaveTemplate(QStringLiteral("Layout")));
    EXPECT_EQ(Loaded(PathOf(QStringLiteral("Layout.xml"))).PriceStyle, 3);

    QString error;
    // A refused name returns false and sets the error. For ".." the error is exactly what
    // TemplateNameFault reports, and for a name that escapes the folder it includes the name.
    EXPECT_FALSE(saved.SaveTemplate(QString(), &error));
    EXPECT_EQ(error, QStringLiteral("The template has no name"));
    EXPECT_FALSE(saved.SaveTemplate(QStringLiteral("../Escape"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("../Escape")));
    EXPECT_FALSE(saved.SaveTemplate(QStringLiteral("a\\b"), &error));
    EXPECT_FALSE(saved.SaveTemplate(QStringLiteral(".."), &error));
    EXPECT_EQ(error, TemplateNameFault(QStringLiteral("..")));
    // No refused name created a file, and the folder still holds only the one template.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList({"Layout.xml"}));

    // A template whose folder does not exist fails to save. The error starts with the full target
    // path and says it cannot be written.
    const TQVTemplate nowhere(PathOf(QStringLiteral("Missing")));
    EXPECT_FALSE(nowhere.SaveTemplate(QStringLiteral("Layout"), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Chart template \"%1\" cannot be written: ")
                                     .arg(PathOf(QStringLiteral("Missing/Layout.xml")))))
        << error.toStdString();
}

}  // namespace
