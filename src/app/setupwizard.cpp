/*
 * Builds the three pages of a stacked first-run wizard and steps between them: feeds first, then
 * the default source when both feeds are chosen, then the Sharenet log-in. Each page's button
 * starts disabled and is enabled by the slot that watches that page's inputs. The button's slot
 * writes the choice through the engine, then shows the next page or emits Finished. With only
 * eSignal ticked the wizard ends on the first page; with only Sharenet it skips the default page
 * and writes Sharenet as the default itself.
 */
#include "app/setupwizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/engine.h"

namespace {

QLabel* WrappedText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// Notes sit under a check box in a smaller italic font, indented 22 px so they read as part of
// that choice.
QLabel* Note(const QString& text, QWidget* parent) {
    QLabel* label = WrappedText(text, parent);
    QFont small = label->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    small.setItalic(true);
    label->setFont(small);
    label->setIndent(22);
    return label;
}

// Pages are laid out tightly: they share the start-up panel with the logo and status line.
QVBoxLayout* PageLayout(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(3);
    return layout;
}

// Each button starts disabled; its page's change slot enables it once the inputs allow going on.
QPushButton* PageButton(const char* name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setEnabled(false);
    button->setDefault(true);
    return button;
}

// An empty website adds nothing; a website W adds " (W)" ahead of the sentence's closing
// punctuation.
QString WebNote(const QString& website) {
    return website.isEmpty() ? QString() : QStringLiteral(" (") + website + QLatin1Char(')');
}

}  // namespace

TQVSetupWizard::TQVSetupWizard(TQVEngine& engine, QWidget* parent)
    : QStackedWidget(parent), engine_(engine) {
    setObjectName(QStringLiteral("pgsSettings"));
    pgDataFeed_ = BuildFeedPage();
    pgDataDef_ = BuildDefaultPage();
    pgDataLogin_ = BuildLoginPage();
    // Added in page order, so the feed page, being added first, is the one shown first.
    addWidget(pgDataFeed_);
    addWidget(pgDataDef_);
    addWidget(pgDataLogin_);
}

QWidget* TQVSetupWizard::BuildFeedPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("pgDataFeed"));
    QVBoxLayout* layout = PageLayout(page);
    layout->addWidget(WrappedText(
        engine_.Title() + QStringLiteral(" requires a Data Feed to operate. ") +
            QStringLiteral("Please select the Data Feed(s) that you are subscribed to and will "
                           "be using:"),
        page));

    cbSharenet_ = new QCheckBox(QStringLiteral("Sharenet"), page);
    cbSharenet_->setObjectName(QStringLiteral("cbSharenet"));
    layout->addWidget(cbSharenet_);
    layout->addWidget(Note(QStringLiteral("Requires a subscription to the Sharenet Data Feed") +
                               WebNote(engine_.Vendor().SharenetWebsite) + QLatin1Char('.'),
                           page));

    cbESignal_ = new QCheckBox(QStringLiteral("eSignal"), page);
    cbESignal_->setObjectName(QStringLiteral("cbESignal"));
    layout->addWidget(cbESignal_);
    layout->addWidget(Note(QStringLiteral("Requires a subscription to the eSignal Data Feed") +
                               WebNote(engine_.Vendor().ESignalWebsite) +
                               QStringLiteral(", and the eSignal application must be installed "
                                              "on this computer."),
                           page));
    layout->addStretch();

    btnNextDataFeed_ = PageButton("btnNextDataFeed", QStringLiteral("Next"), page);
    layout->addWidget(btnNextDataFeed_, 0, Qt::AlignRight);

    connect(cbSharenet_, &QCheckBox::clicked, this, &TQVSetupWizard::FeedChoiceChanged);
    connect(cbESignal_, &QCheckBox::clicked, this, &TQVSetupWizard::FeedChoiceChanged);
    connect(btnNextDataFeed_, &QPushButton::clicked, this, &TQVSetupWizard::FeedPageDone);
    return page;
}

QWidget* TQVSetupWizard::BuildDefaultPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("pgDataDef"));
    QVBoxLayout* layout = PageLayout(page);
    layout->addWidget(WrappedText(
        QStringLiteral("As you will be using more than one Data Source, please select which "
                       "Data Source you would like to use as your Default Data Source"),
        page));

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Default Data Source:"), page));
    comboDataDef_ = new QComboBox(page);
    comboDataDef_->setObjectName(QStringLiteral("comboDataDef"));
    comboDataDef_->addItems({QStringLiteral("Sharenet"), QStringLiteral("eSignal")});
    // No source is selected at first, so the Next button stays disabled until the user picks one.
    comboDataDef_->setCurrentIndex(-1);
    row->addWidget(comboDataDef_, 1);
    layout->addLayout(row);
    layout->addStretch();

    btnNextDataDef_ = PageButton("btnNextDataDef", QStringLiteral("Next"), page);
    layout->addWidget(btnNextDataDef_, 0, Qt::AlignRight);

    connect(comboDataDef_, &QComboBox::currentIndexChanged, this,
            &TQVSetupWizard::DefaultChoiceChanged);
    connect(btnNextDataDef_, &QPushButton::clicked, this, &TQVSetupWizard::DefaultPageDone);
    return page;
}

QWidget* TQVSetupWizard::BuildLoginPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("pgDataLogin"));
    QVBoxLayout* layout = PageLayout(page);
    layout->addWidget(WrappedText(
        QStringLiteral("The Sharenet Data Feed requires a Username and Password that would have "
                       "been provided to you by Sharenet. Please enter these below:"),
        page));

    auto* grid = new QGridLayout;
    editSNUN_ = new QLineEdit(page);
    editSNUN_->setObjectName(QStringLiteral("editSNUN"));
    editSNPW_ = new QLineEdit(page);
    editSNPW_->setObjectName(QStringLiteral("editSNPW"));
    grid->addWidget(new QLabel(QStringLiteral("Username:"), page), 0, 0);
    grid->addWidget(editSNUN_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Password:"), page), 1, 0);
    grid->addWidget(editSNPW_, 1, 1);
    layout->addLayout(grid);
    layout->addStretch();

    btnNextDataLogin_ = PageButton("btnNextDataLogin", QStringLiteral("Finish"), page);
    layout->addWidget(btnNextDataLogin_, 0, Qt::AlignRight);

    connect(editSNUN_, &QLineEdit::textChanged, this, &TQVSetupWizard::LoginChanged);
    connect(editSNPW_, &QLineEdit::textChanged, this, &TQVSetupWizard::LoginChanged);
    connect(btnNextDataLogin_, &QPushButton::clicked, this, &TQVSetupWizard::LoginPageDone);
    return page;
}

void TQVSetupWizard::FeedChoiceChanged() {
    const bool sharenet = cbSharenet_->isChecked();
    const bool esignal = cbESignal_->isChecked();
    // Only eSignal on its own ends the wizard on this page, so only then does the button read
    // Finish.
    btnNextDataFeed_->setText(esignal && !sharenet ? QStringLiteral("Finish")
                                                   : QStringLiteral("Next"));
    // FeedPageDone has no branch for neither feed chosen; keeping the button disabled keeps that
    // case from the user.
    btnNextDataFeed_->setEnabled(sharenet || esignal);
}

void TQVSetupWizard::FeedPageDone() {
    const bool sharenet = cbSharenet_->isChecked();
    const bool esignal = cbESignal_->isChecked();
    // Both Enabled flags are written whichever path follows, 1 for a ticked box and 0 for an
    // unticked one.
    engine_.WriteSourceInt(qvdsSNFeed, QStringLiteral("Enabled"), sharenet ? 1 : 0);
    engine_.WriteSourceInt(qvdsESignal, QStringLiteral("Enabled"), esignal ? 1 : 0);
    if (esignal && !sharenet) {
        engine_.WriteInt(QStringLiteral("Defaults"), QStringLiteral("DataSource"), qvdsESignal);
        emit Finished();
    } else if (esignal && sharenet) {
        setCurrentWidget(pgDataDef_);
    } else if (sharenet) {
        engine_.WriteInt(QStringLiteral("Defaults"), QStringLiteral("DataSource"), qvdsSNFeed);
        setCurrentWidget(pgDataLogin_);
    }
}

void TQVSetupWizard::DefaultChoiceChanged() {
    // Index 1 is eSignal in the list built on this page.
    btnNextDataDef_->setText(comboDataDef_->currentIndex() == 1 ? QStringLiteral("Finish")
                                                                : QStringLiteral("Next"));
    // Index -1, the starting state, keeps the button disabled.
    btnNextDataDef_->setEnabled(comboDataDef_->currentIndex() >= 0);
}

void TQVSetupWizard::DefaultPageDone() {
    // Index 0 is Sharenet; any other index, which can only be 1 here, means eSignal.
    engine_.WriteInt(QStringLiteral("Defaults"), QStringLiteral("DataSource"),
                     comboDataDef_->currentIndex() == 0 ? qvdsSNFeed : qvdsESignal);
    // The log-in page follows whichever source is the default, since Sharenet is always among the
    // chosen feeds on this path.
    setCurrentWidget(pgDataLogin_);
}

void TQVSetupWizard::LoginChanged() {
    // Both fields must hold text; whitespace alone counts as text here.
    btnNextDataLogin_->setEnabled(!editSNUN_->text().isEmpty() && !editSNPW_->text().isEmpty());
}

void TQVSetupWizard::LoginPageDone() {
    // The log-in is handed to the engine before Finished is emitted.
    engine_.SetSNUsername(editSNUN_->text());
    engine_.SetSNPassword(editSNPW_->text());
    emit Finished();
}
