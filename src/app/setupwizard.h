#pragma once

#include <QStackedWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TQVEngine;

// The first-run setup wizard on the start-up window: which feeds the user subscribes to,
// which is the default, and the line feed's log-in. Each button writes its choice into the
// settings document; the last one hands over to the engine's LoadUserSettings.
class TQVSetupWizard : public QStackedWidget {
    Q_OBJECT
  public:
    TQVSetupWizard(TQVEngine& engine, QWidget* parent);

    QWidget* pgDataFeed() const { return pgDataFeed_; }
    QWidget* pgDataDef() const { return pgDataDef_; }
    QWidget* pgDataLogin() const { return pgDataLogin_; }

  signals:
    // The user has made every choice; start-up continues.
    void Finished();

  private:
    QWidget* BuildFeedPage();
    QWidget* BuildDefaultPage();
    QWidget* BuildLoginPage();
    void FeedChoiceChanged();
    void FeedPageDone();
    void DefaultChoiceChanged();
    void DefaultPageDone();
    void LoginChanged();
    void LoginPageDone();

    TQVEngine& engine_;
    QWidget* pgDataFeed_;
    QWidget* pgDataDef_;
    QWidget* pgDataLogin_;
    QCheckBox* cbSharenet_ = nullptr;
    QCheckBox* cbESignal_ = nullptr;
    QPushButton* btnNextDataFeed_ = nullptr;
    QComboBox* comboDataDef_ = nullptr;
    QPushButton* btnNextDataDef_ = nullptr;
    QLineEdit* editSNUN_ = nullptr;
    QLineEdit* editSNPW_ = nullptr;
    QPushButton* btnNextDataLogin_ = nullptr;
};
