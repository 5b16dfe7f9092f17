/*
 * Tests TQVUserSettings, the XML store of user settings, both on its own and through the engine.
 * The standalone tests build defaults or load a temporary file through Parsed. They check integer
 * fallbacks, how a data-source record is found by its ID attribute, where writes land, how
 * passwords are stored, and that a failed save leaves the old file intact. The SettingsEngineTest
 * tests cover the first-start file and wizard, recovery from a corrupt file, loading defaults with
 * fallbacks, and that setters change only the in-memory document until the engine is destroyed.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "app/setupwizard.h"
#include "app/usersettings.h"
#include "base/passwordcipher.h"
#include "deepxml.h"
#include "enginefixture.h"
#include "tempdatahome.h"

namespace {

// Name of the section element that holds program-wide defaults.
const QString kDefaults = QStringLiteral("Defaults");

// The exact bytes that BuildDefaults serialises to and that a first start writes. It is a single
// line with no whitespace between elements, attributes in this order, and four data-source records
// with IDs 0 to 3.
constexpr char kFreshFile[] =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    R"(<QVUserSettings ID="QVSettings-v1.0"><DataSources>)"
    R"(<DataSource ID="0" Username="" Password="" Enabled="0"/>)"
    R"(<DataSource ID="1" Enabled="0"/>)"
    R"(<DataSource ID="2" Folder="" Enabled="0"/>)"
    R"(<DataSource ID="3" Folder="" Enabled="0"/>)"
    R"(</DataSources>)"
    R"(<Defaults DataSource="0" RTSS="1" RTD="200" Load="900" Display="900" Interval="13" )"
    R"(Layout="2" AutoZoom="1" Template="QVForex.xml"/>)"
    R"(<Proxy Server="" Port="" Connection="" Username="" Password=""/>)"
    R"(<Socks Server="" Port="" Level="" Usercode="" Password=""/>)"
    R"(</QVUserSettings>)";

// Writes xml to a throwaway file and loads it. The temporary directory is removed on return, so
// later reads depend on Load having kept everything in memory. A failed load fails the test but
// still returns the settings.
TQVUserSettings Parsed(const QByteArray& xml) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qvu.xml"));
    WriteFileBytes(path, xml);
    TQVUserSettings settings;
    EXPECT_TRUE(settings.Load(path));
    return settings;
}

}  // namespace

TEST(UserSettings, FreshDocumentIsCompactWithAttributesInOrder) {
    TQVUserSettings settings;
    settings.BuildDefaults();
    EXPECT_EQ(settings.Serialize().toStdString(), std::string(kFreshFile));
}

TEST(UserSettings, IntegerReadsFallBackOnMissingOrBadValues) {
    const TQVUserSettings settings = Parsed(
        R"(<QVUserSettings><Defaults Layout="1" Load="" Display="abc" Top="-40" AutoZoom="2")"
        R"( Interval=" 7"/></QVUserSettings>)");
    struct Case {
        const char* section;
        const char* name;
        int fallback;
        int expected;
    } cases[] = {
        {"Defaults", "Layout", 2, 1},       // present
        {"Defaults", "RTD", 0, 0},          // missing attribute
        {"Defaults", "Load", 900, 900},     // empty
        {"Defaults", "Display", 900, 900},  // not a decimal integer
        {"Defaults", "Top", 25, -40},       // negative values are kept
        {"Defaults", "AutoZoom", 1, 2},     // read as integer; true as a boolean
        {"Proxy", "Port", 8, 8},            // missing section
    };
    for (const Case& c : cases) {
        EXPECT_EQ(settings.ReadInt(QLatin1String(c.section), QLatin1String(c.name), c.fallback),
                  c.expected)
            << c.section << "/" << c.name;
    }
    // IntAsBool looks at the low byte: 2 is true, while 256, whose low byte is zero, is false.
    EXPECT_TRUE(TQVUserSettings::IntAsBool(2));
    EXPECT_FALSE(TQVUserSettings::IntAsBool(256));  // only the low eight bits count
}

TEST(UserSettings, SourceRecordIsFoundByIdTextAndFirstSectionWins) {
    const TQVUserSettings settings =
        Parsed(R"(<QVUserSettings><DataSources><DataSource ID="1" Enabled="1"/>)"
               R"(<DataSource ID="0" Username="first"/><DataSource ID="0" Username="second"/>)"
               R"(</DataSources><DataSources><DataSource ID="2" Enabled="1"/></DataSources>)"
               R"(<Defaults RTD="5"/><Defaults RTD="6"/></QVUserSettings>)");
    // Two records share ID 0, and the first one's Username is returned.
    EXPECT_EQ(settings.ReadSourceStr(qvdsSNFeed, QStringLiteral("Username"), {}, false),
              QStringLiteral("first"));
    EXPECT_EQ(settings.ReadSourceInt(qvdsESignal, QStringLiteral("Enabled"), 0), 1);
    // The fallback 0 comes back because the only other record with Enabled set lies in the second
    // DataSources section.
    EXPECT_EQ(settings.ReadSourceInt(qvdsMStock, QStringLiteral("Enabled"), 0), 0);
    // Only the first Defaults section is read, so RTD is 5, not 6.
    EXPECT_EQ(settings.ReadInt(kDefaults, QStringLiteral("RTD"), 0), 5);
}

TEST(UserSettings, WritesOverwriteInPlaceAppendNewAttributesAndCreateMissingElements) {
    TQVUserSettings settings = Parsed(R"(<QVUserSettings><Defaults RTD="5"/></QVUserSettings>)");
    settings.WriteInt(kDefaults, QStringLiteral("Width"), 800);
    settings.WriteInt(kDefaults, QStringLiteral("RTD"), 7);
    settings.WriteInt(QStringLiteral("Proxy"), QStringLiteral("Port"), 3128);
    settings.WriteSourceInt(qvdsESignal, QStringLiteral("Enabled"), 1);
    // RTD keeps its place and becomes 7, and Width is appended after it. The missing Proxy element
    // and then the missing DataSources section with its ID 1 record are appended in the order they
    // were written.
    EXPECT_EQ(settings.Serialize().toStdString(),
              R"(<?xml version="1.0" encoding="UTF-8"?><QVUserSettings>)"
              R"(<Defaults RTD="7" Width="800"/><Proxy Port="3128"/>)"
              R"(<DataSources><DataSource ID="1" Enabled="1"/></DataSources></QVUserSettings>)");
}

TEST(UserSettings, PasswordIsStoredEncipheredAndEmptyStaysEmpty) {
    TQVUserSettings settings;
    settings.BuildDefaults();
    settings.WriteSourceStr(qvdsSNFeed, QStringLiteral("Password"), QStringLiteral("pw"), true);
    // With the last flag false, the stored enciphered text is returned; with it true, the plain
    // password is returned.
    EXPECT_EQ(settings.ReadSourceStr(qvdsSNFeed, QStringLiteral("Password"), {}, false),
              PasswordCipher::Encipher(QStringLiteral("pw")));
    EXPECT_EQ(settings.ReadSourceStr(qvdsSNFeed, QStringLiteral("Password"), {}, true),
              QStringLiteral("pw"));
    // An empty password is stored as an empty attribute. Reading it deciphered gives the caller's
    // fallback rather than an empty string.
    settings.WriteSourceStr(qvdsSNFeed, QStringLiteral("Password"), QString(), true);
    EXPECT_TRUE(settings.Serialize().contains(R"(Password="")"));
    EXPECT_EQ(settings.ReadSourceStr(qvdsSNFeed, QStringLiteral("Password"), QStringLiteral("dflt"),
                                     true),
              QStringLiteral("dflt"));
}

TEST(UserSettings, FailedSaveLeavesTheOldFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qvu.xml"));
    TQVUserSettings settings;
    settings.BuildDefaults();
    ASSERT_TRUE(settings.Save(path));
    const QByteArray before = ReadFileBytes(path);

    // A file-size limit below the document's size makes the write fail part-way, as a full
    // disk would.
    settings.WriteStr(kDefaults, QStringLiteral("Template"), QString(4000, QLatin1Char('x')),
                      false);
    // The old limit and SIGXFSZ handler are saved first. Ignoring SIGXFSZ makes an over-limit
    // write fail with an error instead of ending the process, and both are restored right after
    // Save so later tests write normally.
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    // 1024 bytes is below the size of a document holding the 4000-character template, so the new
    // document cannot be written whole.
    limited.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &limited);
    QString error;
    const bool saved = settings.Save(path, &error);
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    EXPECT_FALSE(error.isEmpty());
    // The earlier file survives byte for byte despite the failed write.
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("qvu.xml")})
        << "no temporary file is left behind";
}

// Engine fixture that adds the settings path inside the data folder and the log flattened to
// trimmed title=description strings, so tests can match whole entries such as User Settings
// File=Created.
class SettingsEngineTest : public EngineTest {
  protected:
    QString SettingsFile() const { return DataPath() + QStringLiteral("/qvu.xml"); }
    QStringList LogTexts() const {
        QStringList texts;
        for (const TQVLogEntry& entry : engine_->LogFile().Entries()) {
            texts.append(entry.title.trimmed() + QLatin1Char('=') + entry.description.trimmed());
        }
        return texts;
    }
};

TEST_F(SettingsEngineTest, FirstStartCreatesTheFileAtOnceAndShowsTheWizard) {
    CreateEngine().InitUserSettings();
    EXPECT_EQ(ReadFileBytes(SettingsFile()).toStdString(), std::string(kFreshFile));
    EXPECT_TRUE(LogTexts().contains(QStringLiteral("User Settings File=Created")));
    // A first start writes kFreshFile immediately, logs Created, and leaves start-up unfinished
    // with the wizard enabled. RTD takes the fresh default, 200.
    EXPECT_FALSE(Engine().StartupDone());
    EXPECT_TRUE(Engine().Wizard()->isEnabled());
    EXPECT_EQ(Engine().RTDValue(), 200);
}

TEST_F(SettingsEngineTest, CorruptFileIsRecreatedAndKeptAside) {
    struct Case {
        const char* what;
        QByteArray text;
        const char* reason;  // how the log entry's reason begins
    };
    const Case cases[] = {
        {"cut off", "<QVUserSettings><Defaults RTD=\"5\"", "Premature end of document"},
        {"nested 300 000 deep", DeeplyNestedXml("<QVUserSettings><Defaults RTD=\"5\">"),
         "elements nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DestroyEngine();  // it saves its settings
        // Written only after DestroyEngine, since destroying saves the settings and would
        // overwrite the corrupt text.
        WriteFileBytes(SettingsFile(), c.text);
        CreateEngine().InitUserSettings();
        const QStringList log = LogTexts();
        EXPECT_TRUE(log.contains(QStringLiteral("User Settings File=Exists")));
        EXPECT_TRUE(log.contains(QStringLiteral("User Settings File=Recreated")));
        // Exactly one Unreadable entry whose reason starts with the case's text. In the second
        // case, the parse stops at 64 levels of nesting.
        EXPECT_EQ(
            log.filter(QStringLiteral("User Settings File=Unreadable file (") + c.reason).size(), 1)
            << log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(ReadFileBytes(SettingsFile()).toStdString(), std::string(kFreshFile));
        // The unreadable text is kept beside the new file under a .bad suffix.
        EXPECT_EQ(ReadFileBytes(SettingsFile() + QStringLiteral(".bad")), c.text);
        EXPECT_TRUE(Engine().Wizard()->isEnabled());
    }
}

TEST_F(SettingsEngineTest, ExistingFileLoadsDefaultsWithFallbacks) {
    WriteFileBytes(SettingsFile(),
                   R"(<?xml version="1.0"?><QVUserSettings><DataSources>)"
                   R"(<DataSource ID="0" Username="bob" Password=")" +
                       PasswordCipher::Encipher(QStringLiteral("pw1")).toLatin1() +
                       R"("/></DataSources>)"
                       R"(<Defaults Layout="1" Interval="0" DataSource="1" AutoZoom="2")"
                       R"( Display="x" Load="1200" Template="My.xml"/></QVUserSettings>)");
    TQVEngine& engine = CreateEngine();
    engine.InitUserSettings();
    EXPECT_TRUE(engine.StartupDone());
    // RTD is absent from this file, so it reads 0 rather than the fresh default 200. The absent
    // RTSS and Top give 1 and 25.
    EXPECT_EQ(engine.RTDValue(), 0);
    EXPECT_EQ(engine.RTSSValue(), 1);
    EXPECT_EQ(engine.Top(), 25);
    // Stored numbers map to enums: Layout 1 is AutoMax, Interval 0 is qviDaily, and DataSource 1
    // is qvdsESignal.
    EXPECT_EQ(engine.DefLayout(), LayoutMode::AutoMax);
    EXPECT_EQ(engine.DefInterval(), qviDaily);
    EXPECT_EQ(engine.DefDataSource(), qvdsESignal);
    // AutoZoom 2 reads as true.
    EXPECT_TRUE(engine.AutoZoom());
    // Display "x" is not an integer, so the fallback 900 is used, while Load 1200 is taken as
    // written.
    EXPECT_EQ(engine.DataDisplay(), 900);
    EXPECT_EQ(engine.DataLoad(), 1200);
    EXPECT_EQ(engine.DefTemplate(), QStringLiteral("My.xml"));
    EXPECT_EQ(engine.SNUsername(), QStringLiteral("bob"));
    // The file holds the enciphered password, and SNPassword returns it deciphered.
    EXPECT_EQ(engine.SNPassword(), QStringLiteral("pw1"));
    const QStringList log = LogTexts();
    for (const char* expected :
         {"Def Layout=AutoMax", "Def Interval=Daily", "Def DataSource=eSignal Data Feed",
          "Def Template=My.xml", "AutoZoom=Yes", "Data Load=1200", "Data Display=900"}) {
        EXPECT_TRUE(log.contains(QLatin1String(expected))) << expected;
    }
    // Data Load is logged before Data Display.
    EXPECT_LT(log.indexOf(QStringLiteral("Data Load=1200")),
              log.indexOf(QStringLiteral("Data Display=900")));
}

TEST_F(SettingsEngineTest, SettersWriteOnlyChangesAndIgnoreMaskedPassword) {
    WriteFileBytes(SettingsFile(), kFreshFile);
    TQVEngine& engine = CreateEngine();
    engine.InitUserSettings();
    engine.SetSNPassword(QStringLiteral("first"));
    const QString stored =
        engine.ReadSourceStr(qvdsSNFeed, QStringLiteral("Password"), QString(), false);
    EXPECT_EQ(stored, PasswordCipher::Encipher(QStringLiteral("first")));
    // A masked value of asterisks is ignored, so both the in-memory password and the stored cipher
    // text stay as they were.
    engine.SetSNPassword(QStringLiteral("****"));
    EXPECT_EQ(engine.SNPassword(), QStringLiteral("first"));
    EXPECT_EQ(engine.ReadSourceStr(qvdsSNFeed, QStringLiteral("Password"), QString(), false),
              stored);

    // An equal value writes nothing, even where the document says otherwise.
    engine.WriteInt(kDefaults, QStringLiteral("Load"), 123);
    // The setter compares against the engine's own value, 900 from the fresh file, so setting 900
    // leaves in place the 123 written directly.
    engine.SetDataLoad(900);
    EXPECT_EQ(engine.ReadInt(kDefaults, QStringLiteral("Load"), 0), 123);
    engine.SetDataLoad(1000);
    engine.SetDefTemplate(QStringLiteral("qvforex.xml"));  // case-sensitive: a change
    engine.SetDefLayout(LayoutMode::Standard);
    EXPECT_EQ(engine.ReadInt(kDefaults, QStringLiteral("Load"), 0), 1000);
    EXPECT_EQ(engine.ReadStr(kDefaults, QStringLiteral("Template"), {}, false),
              QStringLiteral("qvforex.xml"));
    // LayoutMode::Standard is stored as 0.
    EXPECT_EQ(engine.ReadInt(kDefaults, QStringLiteral("Layout"), 9), 0);

    // Nothing reaches the disk before the engine goes.
    EXPECT_EQ(ReadFileBytes(SettingsFile()).toStdString(), std::string(kFreshFile));
    DestroyEngine();
    const QByteArray saved = ReadFileBytes(SettingsFile());
    EXPECT_TRUE(saved.contains(R"(Load="1000")"));
    // The saved document stays on a single line.
    EXPECT_FALSE(saved.contains('\n'));
}
