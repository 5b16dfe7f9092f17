/*
 * Drives the first-run setup wizard through its real child widgets, found by object name under the
 * engine window. SetUp writes a vendor file and starts the engine with no settings file, so the
 * wizard is shown. Tests tick feed boxes and press buttons, then read back the page shown, button
 * captions and enablement, and the Enabled and default DataSource values stored in the settings.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "app/setupwizard.h"
#include "base/passwordcipher.h"
#include "enginefixture.h"

// The first-run wizard on the start-up window, driven through its real widgets.
class WizardTest : public EngineTest {
  protected:
    void SetUp() override {
        // Feeds that are tried during these tests fail fast: nothing listens on the hosts.
        WriteFileBytes(DataPath() + QStringLiteral("/vendor.ini"),
                       "[Sharenet]\nFeedHost1=127.0.0.1\nFeedPort=1\nWebServer=127.0.0.1:1\n"
                       "[eSignal]\nDataApplication=absent\nWebsite=www.esignal.test\n");
        CreateEngine().InitUserSettings();
        ASSERT_TRUE(Engine().Wizard()->isVisibleTo(&Engine()));
    }

    template <typename Widget>
    Widget* Find(const char* name) {
        // findChild searches the whole widget tree under the engine, and a missing widget is
        // reported by name.
        auto* widget = Engine().findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QWidget* CurrentPage() { return Engine().Wizard()->currentWidget(); }
    // -1 is a fallback no stored record uses, so a value that was never written shows as -1.
    int Stored(TQVDataSource source) {
        return Engine().ReadSourceInt(source, QStringLiteral("Enabled"), -1);
    }
    int StoredDefault() {
        return Engine().ReadInt(QStringLiteral("Defaults"), QStringLiteral("DataSource"), -1);
    }
};

TEST_F(WizardTest, FeedPageCaptionAndEnablementFollowTheTicks) {
    auto* sharenet = Find<QCheckBox>("cbSharenet");
    auto* esignal = Find<QCheckBox>("cbESignal");
    auto* next = Find<QPushButton>("btnNextDataFeed");
    EXPECT_EQ(CurrentPage()->objectName(), QStringLiteral("pgDataFeed"));
    EXPECT_FALSE(sharenet->isChecked() || esignal->isChecked());

    // The clicks build on each other. From no ticks, cbESignal alone gives Finish, both boxes give
    // Next, cbSharenet alone gives Next, and no ticks disable the button again.
    struct Step {
        QCheckBox* box;
        const char* caption;
        bool enabled;
    } steps[] = {
        {nullptr, "Next", false}, {esignal, "Finish", true}, {sharenet, "Next", true},
        {esignal, "Next", true},  {sharenet, "Next", false},
    };
    for (const Step& step : steps) {
        if (step.box) {
            step.box->click();
        }
        EXPECT_EQ(next->text(), QLatin1String(step.caption));
        EXPECT_EQ(next->isEnabled(), step.enabled);
    }
}

TEST_F(WizardTest, FeedPageNamesTheProductAndTheVendorSites) {
    QStringList texts;
    for (const QLabel* label : Engine().Wizard()->pgDataFeed()->findChildren<QLabel*>()) {
        texts.append(label->text());
    }
    EXPECT_TRUE(texts.contains(QStringLiteral(
        "Quovale FX requires a Data Feed to operate. Please select the Data Feed(s) that you "
        "are subscribed to and will be using:")))
        << texts.join(QLatin1Char('|')).toStdString();
    // The website from the vendor file appears in parentheses somewhere in the page's labels.
    EXPECT_TRUE(texts.join(QLatin1Char(' ')).contains(QStringLiteral("(www.esignal.test)")));
}

TEST_F(WizardTest, ESignalOnlyFinishesAtOnceWithDefaultSourceOne) {
    Find<QCheckBox>("cbESignal")->click();
    Find<QPushButton>("btnNextDataFeed")->click();
    EXPECT_EQ(Stored(qvdsSNFeed), 0);
    EXPECT_EQ(Stored(qvdsESignal), 1);
    // With only cbESignal ticked, the wizard finishes on the first page. It stores Enabled 1 for
    // qvdsESignal, 0 for qvdsSNFeed and default DataSource 1, then hides and disables itself.
    EXPECT_EQ(StoredDefault(), 1);
    EXPECT_TRUE(Engine().StartupDone());
    EXPECT_TRUE(Engine().SettingsLoaded());
    EXPECT_FALSE(Engine().Wizard()->isVisibleTo(&Engine()));
    EXPECT_FALSE(Engine().Wizard()->isEnabled());
}

TEST_F(WizardTest, BothFeedsWithESignalDefaultStillReachTheLoginPage) {
    Find<QCheckBox>("cbSharenet")->click();
    Find<QCheckBox>("cbESignal")->click();
    Find<QPushButton>("btnNextDataFeed")->click();
    EXPECT_EQ(CurrentPage()->objectName(), QStringLiteral("pgDataDef"));

    auto* combo = Find<QComboBox>("comboDataDef");
    auto* next = Find<QPushButton>("btnNextDataDef");
    // The default combo starts with no selection and Next disabled. Index 0 captions the button
    // Next and index 1 captions it Finish.
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_FALSE(next->isEnabled());
    combo->setCurrentIndex(0);
    EXPECT_EQ(next->text(), QStringLiteral("Next"));
    combo->setCurrentIndex(1);
    EXPECT_EQ(next->text(), QStringLiteral("Finish"));
    EXPECT_TRUE(next->isEnabled());
    next->click();

    // Although index 1 was chosen, qvdsSNFeed is ticked, so the login page follows and start-up is
    // not yet done.
    EXPECT_EQ(CurrentPage()->objectName(), QStringLiteral("pgDataLogin"));
    EXPECT_EQ(Find<QPushButton>("btnNextDataLogin")->text(), QStringLiteral("Finish"));
    EXPECT_EQ(StoredDefault(), 1);
    EXPECT_EQ(Stored(qvdsSNFeed), 1);
    EXPECT_EQ(Stored(qvdsESignal), 1);
    EXPECT_FALSE(Engine().StartupDone());
}

TEST_F(WizardTest, LoginFinishNeedsBothBoxesAndStoresTheLogin) {
    Find<QCheckBox>("cbSharenet")->click();
    Find<QPushButton>("btnNextDataFeed")->click();
    EXPECT_EQ(CurrentPage()->objectName(), QStringLiteral("pgDataLogin"));
    EXPECT_EQ(StoredDefault(), 0);

    auto* user = Find<QLineEdit>("editSNUN");
    auto* password = Find<QLineEdit>("editSNPW");
    auto* finish = Find<QPushButton>("btnNextDataLogin");
    // The password box echoes its text in Normal mode.
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
    struct Step {
        const char* user;
        const char* password;
        bool enabled;
    } steps[] = {{"", "", false}, {"bob", "", false}, {"", "pw", false}, {"bob", "pw", true}};
    for (const Step& step : steps) {
        user->setText(QLatin1String(step.user));
        password->setText(QLatin1String(step.password));
        EXPECT_EQ(finish->isEnabled(), step.enabled) << step.user << "/" << step.password;
    }
    finish->click();
    EXPECT_EQ(Engine().SNUsername(), QStringLiteral("bob"));
    EXPECT_EQ(Engine().SNPassword(), QStringLiteral("pw"));
    EXPECT_EQ(Engine().ReadSourceStr(qvdsSNFeed, QStringLiteral("Password"), QString(), false),
              PasswordCipher::Encipher(QStringLiteral("pw")));
    EXPECT_TRUE(Engine().StartupDone());
}
