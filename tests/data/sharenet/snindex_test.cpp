// The symbol index of the line-feed service.

#include "data/sharenet/snfeed.h"
#include "deepxml.h"
#include "sharenetfixture.h"

namespace {

using IndexTest = SharenetTest;

// The simulator writes the index into the folder given as dataFolder. IndexLoading being false
// after Connect shows the index has been read, one entry per instrument of the simulator's model.
TEST_F(IndexTest, ReadsTheIndexTheSimulatorWrites) {
    qvsim::SimOptions options = Options();
    options.dataFolder = home_.DataPath();
    Start(options);
    TQVInterfaceSNet& sn = Connect();
    EXPECT_FALSE(sn.IndexLoading());
    const std::vector<TQVSymbolEntry>& entries = sn.IndexEntries();
    ASSERT_EQ(entries.size(), Sim().Model().Instruments().size());
    EXPECT_EQ(entries.front().Folder, QStringLiteral("JSE"));
    EXPECT_EQ(entries.front().Symbol, QStringLiteral("ALX"));
    EXPECT_EQ(entries.front().Name, QStringLiteral("Aloe Ridge Holdings"));
    // Grouped by folder, and a forex entry requests its pair with the suffix.
    QStringList folders;
    // Collects each run of equal folders once. Three names in the result show that each folder
    // forms one unbroken run.
    for (const TQVSymbolEntry& entry : entries) {
        if (folders.isEmpty() || folders.last() != entry.Folder) {
            folders.append(entry.Folder);
        }
    }
    EXPECT_EQ(folders, QStringList({"JSE", "FOREX", "SPOT"}));
    const auto eurusd = std::find_if(entries.begin(), entries.end(), [](const auto& entry) {
        return entry.Symbol == QLatin1String("EURUSD");
    });
    ASSERT_NE(eurusd, entries.end());
    // Requesting history for the forex entry "EURUSD" sends SYMBOL=EURUSD.X in the simulator's
    // last web request.
    sn.RequestHistory(eurusd->Folder, eurusd->Symbol, qviDaily, 5);
    EXPECT_EQ(Sim().Web().Requests().back().query.queryItemValue(QStringLiteral("SYMBOL")),
              QStringLiteral("EURUSD.X"));
}

TEST_F(IndexTest, TakesOnlyTheSecuritiesElementWhateverItsCase) {
    Start();
    // Only direct children named Security, in any letter case, of the securities element are
    // taken. The one outside that element, the Other element and the nested DEEP are skipped.
    // &amp; is decoded, a missing attribute gives an empty string, and the unknown Extra attribute
    // is ignored.
    WriteFileBytes(home_.DataPath() + QStringLiteral("/SNIndex.xml"),
                   "<?xml version=\"1.0\"?><AnyRoot>"
                   "<Security Folder=\"X\" Symbol=\"OUTSIDE\"/>"
                   "<securities>"
                   "<Security Folder=\"JSE\" Symbol=\"ALX\" Name=\"A &amp; B\"/>"
                   "<Other Symbol=\"NO\"/>"
                   "<security Folder=\"FOREX\" Symbol=\"EURGBP\"/>"
                   "<Group><Security Symbol=\"DEEP\"/></Group>"
                   "<Security Symbol=\"ZBR\" Extra=\"1\"/>"
                   "</securities></AnyRoot>");
    TQVInterfaceSNet& sn = Connect();
    const std::vector<TQVSymbolEntry>& entries = sn.IndexEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Name, QStringLiteral("A & B"));
    EXPECT_EQ(entries[1].Symbol, QStringLiteral("EURGBP"));
    EXPECT_EQ(entries[1].Name, QString());
    EXPECT_EQ(entries[2].Symbol, QStringLiteral("ZBR"));
    EXPECT_EQ(entries[2].Folder, QString());
}

// With no SNIndex.xml the list is empty and constructing the interface does not fail.
TEST_F(IndexTest, MissingIndexIsEmpty) {
    Start();
    EXPECT_TRUE(Connect().IndexEntries().empty());
}

TEST_F(IndexTest, UnreadableIndexFailsTheInterfaceWithALogEntry) {
    Start();
    // One truncated document and one nested beyond 64 levels.
    const struct {
        QByteArray text;
        const char* reason;
    } cases[] = {
        {"<Index><Securities>", "Premature end of document"},
        {DeeplyNestedXml("<Index><Securities>"), "elements nested deeper than 64 levels"},
    };
    int logged = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        WriteFileBytes(home_.DataPath() + QStringLiteral("/SNIndex.xml"), c.text);
        // Constructing the interface throws for each case. logged is the running total, so each
        // case must add exactly one SNIndex log entry, starting with the file name and the reason.
        EXPECT_THROW(TQVInterfaceSNet interface(Engine().SharenetServices(), &Engine()),
                     std::runtime_error);
        const QStringList entries = Logged(QStringLiteral("SNIndex"));
        ASSERT_EQ(entries.size(), ++logged);
        EXPECT_TRUE(entries.back().startsWith(QStringLiteral("SNIndex.xml: ") + c.reason))
            << entries.back().toStdString();
    }
    // The simulator's feed received no lines.
    EXPECT_TRUE(Sim().Feed().ReceivedLines().isEmpty());
}

}  // namespace
