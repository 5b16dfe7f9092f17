/*
 * Builds the ribbon as a vertical layout of three parts. The top row holds the application button,
 * the quick access toolbar and the tab bar; a stacked widget holds one page per tab; and a bottom
 * row stays empty until the toolbar moves there. The tab bar's current index drives the stack, so
 * tab i shows page i, and AddTab appends to groups_ and keyTips_ in step so they share that index.
 * Groups go on a page's row ahead of a trailing stretch, and colour schemes are whole style sheets
 * set on the ribbon and inherited by its children.
 */
#include "widgets/ribbon.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include "widgets/ribbongroup.h"
#include "widgets/ribbonicons.h"

namespace {

// A fixed height for the page stack, so pages don't grow or shrink with their groups.
constexpr int kPageHeight = 96;

// Any name other than "Black" gets the blue sheet, so an unknown name falls back to it. The
// #RibbonPage, #RibbonGroup and #RibbonGroupCaption selectors match the object names that AddTab
// and the group constructor give their widgets.
QString SchemeSheet(const QString& name) {
    if (name == QLatin1String("Black")) {
        return QStringLiteral(
            "TQVRibbon { background: #3a3a3a; }"
            "QTabBar::tab { color: #f0f0f0; background: #3a3a3a; padding: 4px 14px; border: none; }"
            "QTabBar::tab:selected { background: #555555; border: 1px solid #777777;"
            " border-bottom: none; }"
            "#RibbonPage { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
            " stop:0 #5a5a5a, stop:1 #444444); border: 1px solid #777777; }"
            "#RibbonGroup { border-right: 1px solid #707070; }"
            "#RibbonGroupCaption { color: #d8d8d8; }"
            "QToolButton, QLabel, QCheckBox { color: #f0f0f0; }"
            "QToolButton:disabled, QLabel:disabled, QCheckBox:disabled { color: #8a8a8a; }");
    }
    return QStringLiteral(
        "TQVRibbon { background: #dfe9f5; }"
        "QTabBar::tab { color: #15428b; background: #dfe9f5; padding: 4px 14px; border: none; }"
        "QTabBar::tab:selected { background: #f5f9fd; border: 1px solid #8db2e3;"
        " border-bottom: none; }"
        "QTabBar::tab:hover:!selected { background: #eaf1fa; }"
        "#RibbonPage { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 #f5f9fd, stop:1 #d7e4f4); border: 1px solid #8db2e3; }"
        "#RibbonGroup { border-right: 1px solid #b3cbe9; }"
        "#RibbonGroupCaption { color: #3e6aaa; }"
        "QToolButton { color: #15428b; }"
        "QToolButton:disabled { color: #9aa7b8; }");
}

}  // namespace

TQVRibbon::TQVRibbon(QWidget* parent)
    : QWidget(parent),
      appButton_(new QToolButton(this)),
      tbarQuick_(new QToolBar(QStringLiteral("Quick Access"), this)),
      tabs_(new QTabBar(this)),
      pages_(new QStackedWidget(this)) {
    // Without WA_StyledBackground a plain QWidget subclass would not paint the background its
    // style sheet sets.
    setAttribute(Qt::WA_StyledBackground);
    appButton_->setObjectName(QStringLiteral("ApplicationButton"));
    appButton_->setIcon(RibbonIcons::Product());
    appButton_->setIconSize(QSize(24, 24));
    appButton_->setAutoRaise(true);
    // InstantPopup opens the menu on any click; the menu starts empty and is parented to the
    // button.
    appButton_->setPopupMode(QToolButton::InstantPopup);
    appButton_->setMenu(new QMenu(appButton_));
    tbarQuick_->setObjectName(QStringLiteral("tbarQuick"));
    tbarQuick_->setIconSize(QSize(16, 16));
    tbarQuick_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tbarQuick_->setMovable(false);
    tabs_->setObjectName(QStringLiteral("RibbonTabs"));
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    tabs_->setFocusPolicy(Qt::NoFocus);
    pages_->setFixedHeight(kPageHeight);
    // Keeps page and tab indices in step, which holds only while pages and tabs are added
    // together, as AddTab does.
    connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);
    // A click on a tab of a minimised ribbon opens that tab's page again.
    connect(tabs_, &QTabBar::tabBarClicked, this, [this] {
        if (minimized_) {
            SetMinimized(false);
        }
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    topRow_ = new QHBoxLayout;
    topRow_->setSpacing(4);
    topRow_->addWidget(appButton_);
    topRow_->addWidget(tbarQuick_);
    // Stretch 1 gives the tab bar the row's spare width, and AlignBottom seats the tabs against
    // the page below.
    topRow_->addWidget(tabs_, 1, Qt::AlignBottom);
    layout->addLayout(topRow_);
    layout->addWidget(pages_);
    bottomRow_ = new QHBoxLayout;
    layout->addLayout(bottomRow_);
    // Sets scheme_ as well as the default sheet.
    SetColorScheme(QStringLiteral("Blue"));
}

int TQVRibbon::AddTab(const QString& caption, QChar keyTip) {
    auto* page = new QWidget(pages_);
    page->setObjectName(QStringLiteral("RibbonPage"));
    page->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    // The stretch stays last; AddGroup inserts before it, so groups pack to the left.
    row->addStretch(1);
    // The page is added before addTab, because adding the first tab emits currentChanged and the
    // stack must already hold page 0.
    pages_->addWidget(page);
    groups_.append(QList<TQVRibbonGroup*>());
    // A null QChar is kept for a tab without a key tip, so the indices still match the tabs.
    keyTips_.append(keyTip);
    const int index = tabs_->addTab(caption);
    if (!keyTip.isNull()) {
        tabs_->setTabToolTip(index, QStringLiteral("Alt+") + keyTip);
    }
    return index;
}

TQVRibbonGroup* TQVRibbon::AddGroup(int tab, const QString& name) {
    QWidget* page = pages_->widget(tab);
    auto* group = new TQVRibbonGroup(name, name, page);
    // tab must name a page made by AddTab: for any other index page is null. The cast relies on
    // every such page having a QHBoxLayout.
    auto* row = static_cast<QHBoxLayout*>(page->layout());
    // count() - 1 is the trailing stretch; for example, with two groups the row holds 3 items and
    // the new group goes to position 2.
    row->insertWidget(row->count() - 1, group);
    groups_[tab].append(group);
    return group;
}

int TQVRibbon::TabCount() const {
    return tabs_->count();
}

int TQVRibbon::TabIndex(const QString& caption) const {
    for (int i = 0; i < tabs_->count(); ++i) {
        if (tabs_->tabText(i) == caption) {
            return i;
        }
    }
    // -1 when no tab has this caption; with duplicate captions the first one wins.
    return -1;
}

QString TQVRibbon::TabCaption(int tab) const {
    return tabs_->tabText(tab);
}

QChar TQVRibbon::TabKeyTip(int tab) const {
    // value() yields a null QChar for an index outside the list.
    return keyTips_.value(tab);
}

const QList<TQVRibbonGroup*>& TQVRibbon::Groups(int tab) const {
    return groups_.at(tab);
}

void TQVRibbon::SetTabVisible(const QString& caption, bool visible) {
    const int index = TabIndex(caption);
    if (index >= 0) {
        tabs_->setTabVisible(index, visible);
    }
}

bool TQVRibbon::IsTabVisible(const QString& caption) const {
    const int index = TabIndex(caption);
    return index >= 0 && tabs_->isTabVisible(index);
}

void TQVRibbon::ActivateTab(const QString& caption) {
    ActivateTab(TabIndex(caption));
}

void TQVRibbon::ActivateTab(int tab) {
    // Ignores -1 from an unknown caption, out-of-range indices and hidden tabs, and leaves the
    // current tab as it is.
    if (tab >= 0 && tab < tabs_->count() && tabs_->isTabVisible(tab)) {
        tabs_->setCurrentIndex(tab);
    }
}

int TQVRibbon::ActiveTab() const {
    return tabs_->currentIndex();
}

QString TQVRibbon::ActiveTabCaption() const {
    return tabs_->tabText(tabs_->currentIndex());
}

void TQVRibbon::SetQuickAccessBelow(bool below) {
    // Returning on no change keeps a second call from adding another stretch to the bottom row.
    if (below == quickBelow_) {
        return;
    }
    quickBelow_ = below;
    if (below) {
        topRow_->removeWidget(tbarQuick_);
        bottomRow_->addWidget(tbarQuick_);
        // The stretch after the toolbar keeps it at the left edge of the bottom row.
        bottomRow_->addStretch(1);
    } else {
        // Empties the bottom row by deleting only its layout items (the toolbar's and the
        // stretch); the toolbar widget survives and returns to position 1, after the application
        // button.
        while (QLayoutItem* item = bottomRow_->takeAt(0)) {
            delete item;
        }
        topRow_->insertWidget(1, tbarQuick_);
    }
}

void TQVRibbon::SetMinimized(bool minimized) {
    // Only the page stack hides and the tab row stays; a tab click brings the pages back through
    // the tabBarClicked handler.
    minimized_ = minimized;
    pages_->setVisible(!minimized);
}

void TQVRibbon::SetColorScheme(const QString& name) {
    scheme_ = name;
    setStyleSheet(SchemeSheet(name));
}

void TQVRibbon::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit Resized();
}

void TQVRibbon::contextMenuEvent(QContextMenuEvent* event) {
    // A new menu for each right-click, so the check marks show the current state; exec blocks
    // until the menu closes.
    QMenu menu(this);
    QAction* below = menu.addAction(QStringLiteral("Show Quick Access Toolbar Below the Ribbon"));
    below->setCheckable(true);
    below->setChecked(quickBelow_);
    QAction* minimize = menu.addAction(QStringLiteral("Minimize the Ribbon"));
    minimize->setCheckable(true);
    minimize->setChecked(minimized_);
    QAction* chosen = menu.exec(event->globalPos());
    // chosen is null when the menu is dismissed, and then it matches neither action.
    if (chosen == below) {
        SetQuickAccessBelow(!quickBelow_);
    } else if (chosen == minimize) {
        SetMinimized(!minimized_);
    }
}
