/*
 * Checks the main window's on/off switch and Data Folder command for the price-file source
 * qvdsSNText. Both are driven through QAction triggers, while the fixture's folder picker and
 * message boxes supply the answers. Each test starts with one readable CSV, ABC.csv, in a
 * temporary folder. The checks follow each trigger into the engine's state, the stored settings,
 * the feed indicator and whether the source's group is displayed.
 */
#include <QAction>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "mainwindowfixture.h"
#include "widgets/feedindicator.h"

namespace {

const QString kGroup = QStringLiteral("Sharenet DN Data Settings");
const QString kEnabled = QStringLiteral("Enabled");

// The price-file source's switch and folder command on the main window, with a folder picker
// that the test answers.
class DataFolderTest : public MainWindowTest {
  protected:
    DataFolderTest() {
        WriteFileBytes(prices_.path() + QStringLiteral("/ABC.csv"),
                       "Date,Open,High,Low,Close\n2024-03-15,1,2,0.5,1.6\n");
    }
    // Find is dereferenced directly, so the group must exist on the main window whether or not it
    // is shown.
    bool GroupShown() { return Main().Bars().Find(kGroup)->IsDisplayed(); }

    QTemporaryDir prices_;
};

TEST_F(DataFolderTest, TheSwitchAsksForAFolderAndOffersItsGroupWhileOn) {
    TfrmMain& main = CreateMain();
    QAction* button = main.Commands().btnSNDNEnabled;
    ASSERT_TRUE(button->isVisible());
    EXPECT_FALSE(GroupShown());

    // The answer is queued before the trigger because switching on asks for a folder at once. The
    // chosen path becomes the engine's data folder.
    platform_.picker.answers.push_back(prices_.path());
    button->trigger();
    EXPECT_TRUE(Engine().Active(qvdsSNText));
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(button->toolTip(), QStringLiteral("Disable the Sharenet DN Database"));
    EXPECT_EQ(Engine().ReadSourceInt(qvdsSNText, kEnabled, -1), 1);
    EXPECT_EQ(Engine().DataFolder(qvdsSNText), prices_.path());
    EXPECT_TRUE(main.Commands().btnChartNew->isEnabled());
    EXPECT_EQ(main.DataSourceStatus().Indicator(qvdsSNText)->State(), FeedState::Ready);
    EXPECT_TRUE(GroupShown());

    // With no answer queued, the confirmation still leads to disabling. Enabled then reads 0
    // rather than the default -1, so a stored value exists.
    button->trigger();
    EXPECT_EQ(Boxes(), QStringList{QStringLiteral("Disable the Sharenet DN Database?")});
    EXPECT_FALSE(Engine().Active(qvdsSNText));
    EXPECT_EQ(Engine().ReadSourceInt(qvdsSNText, kEnabled, -1), 0);
    EXPECT_EQ(main.DataSourceStatus().Indicator(qvdsSNText)->State(), FeedState::Off);
    EXPECT_FALSE(GroupShown());
    EXPECT_FALSE(main.Commands().btnChartNew->isEnabled());
}

TEST_F(DataFolderTest, TheDataFolderCommandChangesTheFolder) {
    // editSettings runs before CreateMain, so the window starts with the source already enabled on
    // prices_.
    editSettings = [this](TQVUserSettings& settings) {
        settings.WriteSourceStr(qvdsSNText, QStringLiteral("Folder"), prices_.path(), false);
        settings.WriteSourceInt(qvdsSNText, kEnabled, 1);
    };
    TfrmMain& main = CreateMain();
    ASSERT_TRUE(Engine().Active(qvdsSNText));
    EXPECT_TRUE(main.Commands().btnSNDNEnabled->isChecked());
    EXPECT_TRUE(GroupShown());
    QAction* command = main.Commands().dataFolders[qvdsSNText];
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->iconText(), QStringLiteral("Data Folder..."));
    EXPECT_EQ(command->toolTip(),
              QStringLiteral("Choose the folder of price files for the Sharenet DN Database"));

    QTemporaryDir other;
    WriteFileBytes(other.path() + QStringLiteral("/XYZ.csv"),
                   "Date,Open,High,Low,Close\n2024-03-15,1,2,0.5,1.6\n");
    platform_.picker.answers.push_back(other.path());
    command->trigger();
    ASSERT_EQ(platform_.picker.asked.size(), 1u);
    // The picker opens at the current folder. After the change the index lists only XYZ, so ABC
    // from the old folder is no longer indexed.
    EXPECT_EQ(platform_.picker.asked[0].start, prices_.path());
    EXPECT_EQ(Engine().DataFolder(qvdsSNText), other.path());
    ASSERT_EQ(Engine().Interface(qvdsSNText)->IndexEntries().size(), 1u);
    EXPECT_EQ(Engine().Interface(qvdsSNText)->IndexEntries()[0].Symbol, QStringLiteral("XYZ"));
}

}  // namespace
