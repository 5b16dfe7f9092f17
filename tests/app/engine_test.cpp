/*
 * Checks what the engine does when it starts: the folders and default template it creates under
 * the data path, the order and text of its startup log entries, the splash window, the Pause wait,
 * and closing during the wizard. Every test builds the engine through the EngineTest fixture's
 * CreateEngine, whose fake platform supplies the clock, the machine details and the message boxes.
 * DestroyEngine ends one engine, so a later CreateEngine in the same test sees what the first left
 * on disk.
 */
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/setupwizard.h"
#include "enginefixture.h"

namespace {

// Titles are trimmed because the log keeps padding spaces around each title, so the lists can be
// compared against bare names.
QStringList Titles(const TQVEngine& engine) {
    QStringList titles;
    for (const TQVLogEntry& entry : engine.LogFile().Entries()) {
        titles.append(entry.title.trimmed());
    }
    return titles;
}

// Returns the description of the first entry with this title, without its first character, which
// is the leading space the log adds. An absent title gives a marker text, so the comparison fails
// visibly instead of matching an empty description.
QString Description(const TQVEngine& engine, const QString& title) {
    for (const TQVLogEntry& entry : engine.LogFile().Entries()) {
        if (entry.title.trimmed() == title) {
            return entry.description.mid(1);
        }
    }
    return QStringLiteral("<missing>");
}

}  // namespace

class EngineStartupTest : public EngineTest {};

TEST_F(EngineStartupTest, FirstStartMakesFoldersAndLogsInOrder) {
    TQVEngine& engine = CreateEngine();
    EXPECT_EQ(engine.Title(), QStringLiteral("Quovale FX"));
    EXPECT_EQ(engine.DataPath(), DataPath());
    EXPECT_TRUE(QDir(DataPath() + QStringLiteral("/Templates")).exists());
    EXPECT_EQ(engine.TemplatePath(), DataPath() + QStringLiteral("/Templates"));
    // The default template is there for the first chart.
    EXPECT_TRUE(QFileInfo::exists(DataPath() + QStringLiteral("/Templates/QVForex.xml")));

    // The first entry has an empty title and a single-space description, so the expected list
    // starts with an empty string. Both template-path entries appear only because the folder did
    // not exist and had to be made.
    const QStringList expected = {
        "",
        "Action",
        "App Name",
        "App Version",
        "App Drive",
        "Data Path",
        "Template Path",
        "Template Path Exists",
        "Template Path Created",
        "Local Computer Name",
        "Local User Name",
        "Registered Company",
        "Registered Owner",
        "Volume Name",
        "Volume Serial Number",
        "Volume File System",
        "Online Status",
    };
    EXPECT_EQ(Titles(engine), expected);
    EXPECT_EQ(engine.LogFile().Entries().front().description, QStringLiteral(" "));
    EXPECT_EQ(Description(engine, QStringLiteral("Action")), QStringLiteral("App Startup"));
    EXPECT_EQ(Description(engine, QStringLiteral("App Version")), QStringLiteral("5.2.1.2128"));
    EXPECT_EQ(Description(engine, QStringLiteral("Data Path")), DataPath());
    EXPECT_EQ(Description(engine, QStringLiteral("Template Path Exists")), QStringLiteral("No"));
    EXPECT_EQ(Description(engine, QStringLiteral("Template Path Created")), QStringLiteral("Yes"));
    EXPECT_EQ(Description(engine, QStringLiteral("Registered Company")),
              QStringLiteral("Trading Desk"));
    EXPECT_EQ(Description(engine, QStringLiteral("Volume Serial Number")),
              QStringLiteral("0A1B-C2D3"));
    EXPECT_EQ(Description(engine, QStringLiteral("Online Status")), QStringLiteral("Online"));
}

TEST_F(EngineStartupTest, SecondStartLogsOnlyTheTemplatePathAndStartsAFreshLog) {
    // The first engine writes an entry and is destroyed. The second start must begin a new log
    // rather than append, so "Old" is absent both from the entries and from qv.log.
    CreateEngine().Log(QStringLiteral("Old"), QStringLiteral("entry"));
    DestroyEngine();
    // Going offline and dropping the volume details make the second start log Offline and an empty
    // serial number.
    platform_.info.online = false;
    platform_.info.volume.reset();
    TQVEngine& engine = CreateEngine();
    const QStringList titles = Titles(engine);
    EXPECT_TRUE(titles.contains(QStringLiteral("Template Path")));
    EXPECT_FALSE(titles.contains(QStringLiteral("Template Path Exists")));
    EXPECT_FALSE(titles.contains(QStringLiteral("Old")));
    EXPECT_EQ(Description(engine, QStringLiteral("Volume Serial Number")), QString());
    EXPECT_EQ(Description(engine, QStringLiteral("Online Status")), QStringLiteral("Offline"));
    const QByteArray file = ReadFileBytes(DataPath() + QStringLiteral("/qv.log"));
    EXPECT_FALSE(file.contains("Old"));
    // Each entry takes one CRLF-ended line in the file, so the count of line ends equals the count
    // of entries.
    EXPECT_EQ(file.count("\r\n"), static_cast<qsizetype>(engine.LogFile().Entries().size()));
}

TEST_F(EngineStartupTest, SplashShowsTheEditionAndStatusLine) {
    TQVEngine& engine = CreateEngine();
    auto* panel = engine.findChild<QFrame*>(QStringLiteral("pnlSplash"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->size(), QSize(546, 359));
    EXPECT_TRUE(engine.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(engine.windowTitle(), QStringLiteral("Quovale"));
    auto* mode = engine.findChild<QLabel*>(QStringLiteral("lblMode"));
    ASSERT_NE(mode, nullptr);
    EXPECT_FALSE(mode->isHidden());
    EXPECT_TRUE(mode->font().bold() && mode->font().italic());
    engine.SetInformText(QStringLiteral("Loading User Settings...."));
    EXPECT_EQ(engine.InformText(), QStringLiteral("Loading User Settings...."));
    EXPECT_TRUE(engine.Wizard()->isHidden());
}

TEST_F(EngineStartupTest, PauseWaitsOnTheTickClockWhileServingEvents) {
    TQVEngine& engine = CreateEngine();
    bool served = false;
    QTimer::singleShot(0, [&served] { served = true; });
    const quint32 start = platform_.clock.Now();
    // Pause returns only once the fake tick clock has moved at least 5000 ms, and it runs the
    // event loop meanwhile, which is what fires the zero-delay timer above.
    engine.Pause(5000);
    EXPECT_GE(platform_.clock.Now() - start, 5000u);
    EXPECT_TRUE(served);
}

TEST_F(EngineStartupTest, ClosingTheSplashDuringTheWizardAbandonsStartupButSavesSettings) {
    TQVEngine& engine = CreateEngine();
    engine.InitUserSettings();
    engine.show();
    auto* esignal = engine.findChild<QCheckBox*>(QStringLiteral("cbESignal"));
    ASSERT_NE(esignal, nullptr);
    // Closing while the wizard is up marks startup done without loading settings. The source flag
    // written afterwards still reaches qvu.xml when the engine is destroyed.
    engine.close();
    EXPECT_TRUE(engine.StartupDone());
    EXPECT_FALSE(engine.SettingsLoaded());
    engine.WriteSourceInt(qvdsESignal, QStringLiteral("Enabled"), 1);
    DestroyEngine();
    EXPECT_TRUE(ReadFileBytes(DataPath() + QStringLiteral("/qvu.xml"))
                    .contains(R"(<DataSource ID="1" Enabled="1"/>)"));
}
