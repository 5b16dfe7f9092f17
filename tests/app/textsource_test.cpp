/*
 * Tests the price-file data source, qvdsSNText, as the engine sees it: its feed-table entry,
 * switching it on and off, start-up with a stored record, changing its folder, and seeding a new
 * settings file from the installation's sample folder. Each test writes a settings file through
 * Start and builds the engine with the fixture's CreateEngine. It then reads the outcome back
 * through the engine's accessors and log entries, the fixture's folder picker and message boxes,
 * and the per-feed state list in frame_. The picker returns only answers a test has queued; with
 * nothing queued, a request for a folder fails.
 */
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "data/textfile/interfacetext.h"
#include "enginefixture.h"

namespace {

// The source's display name, used both as the expected traits name and as the prefix of its log
// titles, as in kDN + " Active".
const QString kDN = QStringLiteral("Sharenet DN Database");
// Attribute names of a data-source record in the settings file, passed to ReadSourceStr and
// ReadSourceInt.
const QString kFolder = QStringLiteral("Folder");
const QString kEnabled = QStringLiteral("Enabled");

// Collects the trimmed descriptions of every log entry whose trimmed title equals title, in log
// order. Titles and descriptions carry padding spaces, so both are trimmed before comparing. An
// empty list means the title was never logged.
QStringList Logged(const TQVEngine& engine, const QString& title) {
    QStringList descriptions;
    for (const TQVLogEntry& entry : engine.LogFile().Entries()) {
        if (entry.title.trimmed() == title) {
            descriptions.append(entry.description.trimmed());
        }
    }
    return descriptions;
}

// The price-file source through the engine's feed table, on the fake clock and with a folder
// picker that the test answers.
class TextSourceTest : public EngineTest {
  protected:
    // Every test gets one price file, ABC.csv, in a Daily subfolder of prices_, so after a
    // successful switch-on the interface index holds one entry whose Folder is Daily.
    TextSourceTest() {
        WriteFileBytes(prices_.path() + QStringLiteral("/Daily/ABC.csv"),
                       "Date,Open,High,Low,Close\n2024-03-14,1,2,0.5,1.5\n"
                       "2024-03-15,1,2,0.5,1.6\n");
    }
    // Starts the engine on settings with the price-file record as given; no feed is chosen.
    TQVEngine& Start(int enabled, const QString& folder) {
        // Written before the engine exists, so InitUserSettings loads this file rather than
        // building a fresh one. Only record ID 3, the price-file record, takes the arguments. The
        // folder is HTML-escaped because it lands inside an attribute value.
        WriteFileBytes(DataPath() + QStringLiteral("/qvu.xml"),
                       QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>)"
                                      R"(<QVUserSettings ID="QVSettings-v1.0"><DataSources>)"
                                      R"(<DataSource ID="0" Username="" Password="" Enabled="0"/>)"
                                      R"(<DataSource ID="1" Enabled="0"/>)"
                                      R"(<DataSource ID="2" Folder="" Enabled="0"/>)"
                                      R"(<DataSource ID="3" Folder="%1" Enabled="%2"/>)"
                                      R"(</DataSources><Defaults DataSource="4" RTD="0"/>)"
                                      R"(</QVUserSettings>)")
                           .arg(folder.toHtmlEscaped())
                           .arg(enabled)
                           .toUtf8());
        // InitUserSettings must follow CreateEngine; it reads the file above and, for an enabled
        // record, brings the source up at once, as AnEnabledSourceStartsWithTheProgram checks.
        TQVEngine& engine = CreateEngine();
        engine.InitUserSettings();
        return engine;
    }
    QString Prices() const { return prices_.path(); }

    // Folder of sample price files, owned by the fixture, so its path stays valid for every engine
    // a test creates and destroys.
    QTemporaryDir prices_;
};

// With the record disabled, the source is listed but inactive. It has a folder settings group and
// no login group, start-up logs Active as No, and no folder is asked for.
TEST_F(TextSourceTest, TheFeedTableOffersThePriceFilesAsAThirdSource) {
    TQVEngine& engine = Start(0, QString());
    const TQVFeedTraits* traits = engine.Traits(qvdsSNText);
    ASSERT_NE(traits, nullptr);
    EXPECT_EQ(traits->Name(), kDN);
    EXPECT_TRUE(traits->loginGroup.isEmpty());
    EXPECT_EQ(traits->folderGroup, QStringLiteral("Sharenet DN Data Settings"));
    // Three feeds in the table, with the price files among them.
    EXPECT_EQ(engine.Feeds().size(), 3u);
    EXPECT_FALSE(engine.Active(qvdsSNText));
    EXPECT_EQ(Logged(engine, kDN + QStringLiteral(" Active")), QStringList{QStringLiteral("No")});
    EXPECT_TRUE(platform_.picker.asked.empty());
}

TEST_F(TextSourceTest, SwitchingOnWithoutAFolderAsksForOne) {
    TQVEngine& engine = Start(0, QString());
    // The answer is queued before switching on because SetActive asks for a folder when the stored
    // one is empty.
    platform_.picker.answers.push_back(Prices());
    engine.SetActive(qvdsSNText, true);

    ASSERT_EQ(platform_.picker.asked.size(), 1u);
    EXPECT_EQ(platform_.picker.asked[0].caption,
              QStringLiteral("Choose the Data Folder of the Sharenet DN Database"));
    EXPECT_TRUE(engine.Active(qvdsSNText));
    ASSERT_NE(engine.Interface(qvdsSNText), nullptr);
    EXPECT_TRUE(engine.Interface(qvdsSNText)->IsEntitled());
    EXPECT_EQ(engine.DataFolder(qvdsSNText), Prices());
    EXPECT_EQ(engine.ReadSourceStr(qvdsSNText, kFolder, {}, false), Prices());
    ASSERT_EQ(engine.Interface(qvdsSNText)->IndexEntries().size(), 1u);
    EXPECT_EQ(engine.Interface(qvdsSNText)->IndexEntries()[0].Folder, QStringLiteral("Daily"));
    // Exactly one state change, straight to Ready, and no message box is shown.
    EXPECT_EQ(frame_.states[qvdsSNText], std::vector{FeedState::Ready});
    EXPECT_EQ(Logged(engine, kDN + QStringLiteral(" Entitled")),
              QStringList{QStringLiteral("Yes")});
    EXPECT_TRUE(platform_.boxes.Boxes().empty());

    // Off frees the interface; on again reads the stored folder without asking.
    engine.SetActive(qvdsSNText, false);
    EXPECT_FALSE(engine.Active(qvdsSNText));
    EXPECT_EQ(engine.Interface(qvdsSNText), nullptr);
    EXPECT_EQ(frame_.states[qvdsSNText].back(), FeedState::Off);
    EXPECT_EQ(Logged(engine, kDN + QStringLiteral(" Deactivated")),
              QStringList{QStringLiteral("Yes")});
    // The asked count stays at 1 after the second switch-on, so the folder stored by the first one
    // is reused.
    engine.SetActive(qvdsSNText, true);
    EXPECT_TRUE(engine.Active(qvdsSNText));
    EXPECT_EQ(platform_.picker.asked.size(), 1u);
}

TEST_F(TextSourceTest, ASwitchOnWithoutAFolderThatCanBeReadFails) {
    // Each case starts with a stored folder that cannot be used and queues nothing for the picker,
    // so the one folder request fails.
    struct Case {
        const char* name;
        QString stored;
        QString answer;
        QStringList boxes;
    } cases[] = {
        {"the user cancels",
         QString(),
         QString(),
         {QStringLiteral("The Sharenet DN Database could not be enabled as Quovale was unable "
                         "to initialise the data interface. Please choose a folder of price "
                         "files that Quovale can read and try again.")}},
        {"the stored folder is gone and the user cancels",
         Prices() + QStringLiteral("/gone"),
         QString(),
         {QStringLiteral("The Sharenet DN Database could not be enabled as Quovale was unable "
                         "to initialise the data interface. Please choose a folder of price "
                         "files that Quovale can read and try again.")}},
    };
    // The engine is rebuilt per case. The shared picker, boxes and state list are cleared first so
    // each case counts from zero, and DestroyEngine ends the case so the next Start creates a
    // fresh engine.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform_.boxes.Clear();
        platform_.picker.asked.clear();
        frame_.states[qvdsSNText].clear();
        TQVEngine& engine = Start(0, c.stored);
        engine.SetActive(qvdsSNText, true);
        EXPECT_EQ(platform_.picker.asked.size(), 1u);
        EXPECT_FALSE(engine.Active(qvdsSNText));
        EXPECT_EQ(engine.Interface(qvdsSNText), nullptr);
        EXPECT_EQ(platform_.boxes.Texts(), c.boxes);
        // A failed switch-on reports Failed and then Off. The stored folder is left as it was,
        // even a path that no longer exists.
        EXPECT_EQ(frame_.states[qvdsSNText], (std::vector{FeedState::Failed, FeedState::Off}));
        EXPECT_EQ(engine.DataFolder(qvdsSNText), c.stored);
        DestroyEngine();
    }
}

TEST_F(TextSourceTest, AnEnabledSourceStartsWithTheProgram) {
    TQVEngine& engine = Start(1, Prices());
    // Start(1, ...) alone brings the source up during InitUserSettings, without SetActive and
    // without asking for a folder.
    EXPECT_TRUE(engine.Active(qvdsSNText));
    ASSERT_NE(engine.Interface(qvdsSNText), nullptr);
    EXPECT_EQ(engine.Interface(qvdsSNText)->IndexEntries().size(), 1u);
    EXPECT_EQ(Logged(engine, kDN + QStringLiteral(" Active")), QStringList{QStringLiteral("Yes")});
    EXPECT_TRUE(platform_.picker.asked.empty());
    EXPECT_TRUE(platform_.boxes.Boxes().empty());
}

TEST_F(TextSourceTest, AStoredFolderThatIsGoneAtStartUpIsReported) {
    TQVEngine& engine = Start(1, Prices() + QStringLiteral("/gone"));
    EXPECT_FALSE(engine.Active(qvdsSNText));
    // At start-up, a missing stored folder still leads to one folder request. With nothing queued
    // it fails, the start-up wording of the message is shown, and the last state is Failed.
    EXPECT_EQ(platform_.picker.asked.size(), 1u);
    EXPECT_EQ(platform_.boxes.Texts(),
              QStringList{QStringLiteral(
                  "Quovale has been unable to initialise the interface to the Sharenet DN "
                  "Database. This data source has been disabled for the current session. Please "
                  "check that its data folder exists and can be read.")});
    EXPECT_EQ(frame_.states[qvdsSNText].back(), FeedState::Failed);
}

TEST_F(TextSourceTest, ChangingTheFolderListsTheNewOneAtOnce) {
    TQVEngine& engine = Start(1, Prices());
    // A second folder with two files, so the index count going from 1 to 2 shows that the
    // interface re-read the new folder at once.
    QTemporaryDir other;
    WriteFileBytes(other.path() + QStringLiteral("/XYZ.csv"),
                   "Date,Open,High,Low,Close\n2024-03-15,1,2,0.5,1.6\n");
    WriteFileBytes(other.path() + QStringLiteral("/QRS.csv"),
                   "Date,Open,High,Low,Close\n2024-03-15,1,2,0.5,1.6\n");
    platform_.picker.answers.push_back(other.path());
    EXPECT_TRUE(engine.ChooseDataFolder(qvdsSNText));
    // The picker opens at the folder currently in use.
    EXPECT_EQ(platform_.picker.asked.back().start, Prices());
    EXPECT_EQ(engine.DataFolder(qvdsSNText), other.path());
    EXPECT_EQ(engine.Interface(qvdsSNText)->IndexEntries().size(), 2u);

    // A folder that cannot be read is refused, and a cancelled choice changes nothing.
    EXPECT_FALSE(engine.SetDataFolder(qvdsSNText, other.path() + QStringLiteral("/none")));
    // The refusal shows exactly one box, naming the full path that was refused.
    EXPECT_EQ(platform_.boxes.Texts(),
              QStringList{QStringLiteral("The folder \"%1/none\" cannot be read. Please choose "
                                         "a folder of price files that Quovale can read.")
                              .arg(other.path())});
    // Nothing is queued for the picker, so this choice counts as cancelled and returns false.
    EXPECT_FALSE(engine.ChooseDataFolder(qvdsSNText));
    EXPECT_EQ(engine.DataFolder(qvdsSNText), other.path());
    // Only a source that reads a folder has one.
    EXPECT_FALSE(engine.SetDataFolder(qvdsSNFeed, other.path()));
}

TEST_F(TextSourceTest, ANewSettingsFileTakesTheInstallationsSampleFolder) {
    // No settings file exists yet, so the first start seeds the price-file record from the vendor
    // file's PriceFiles SampleFolder, with Folder set to that path and Enabled set to 1.
    WriteFileBytes(DataPath() + QStringLiteral("/vendor.ini"),
                   QStringLiteral("[PriceFiles]\nSampleFolder=\"%1\"\n").arg(Prices()).toUtf8());
    TQVEngine& engine = CreateEngine();
    engine.InitUserSettings();
    // The wizard is showing; the price-file record is already written.
    EXPECT_FALSE(engine.StartupDone());
    EXPECT_EQ(engine.ReadSourceStr(qvdsSNText, kFolder, {}, false), Prices());
    EXPECT_EQ(engine.ReadSourceInt(qvdsSNText, kEnabled, 0), 1);
}

}  // namespace
