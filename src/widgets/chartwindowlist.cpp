/*
 * Keeps a list of chart windows with captions beside a tab bar whose tabs carry their window in
 * tab data. The two are matched by window pointer, never by position. The drop-down menu is
 * rebuilt each time it opens. Chosen comes from a menu item or from a tab change that SelectTab
 * did not cause. Entries and the active window are held in QPointers, so a destroyed window reads
 * as null.
 */
#include "widgets/chartwindowlist.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabBar>

#include "widgets/ribbonicons.h"

TQVChartWindowList::TQVChartWindowList(QWidget* parent)
    : QObject(parent),
      listWindows_(new QAction(RibbonIcons::Charts(), QStringLiteral("Charts"), this)),
      menu_(new QMenu(parent)),
      tabsMDI_(new QTabBar(parent)) {
    listWindows_->setObjectName(QStringLiteral("listWindows"));
    listWindows_->setMenu(menu_);
    tabsMDI_->setObjectName(QStringLiteral("tabsMDI"));
    tabsMDI_->setDrawBase(false);
    tabsMDI_->setExpanding(false);
    tabsMDI_->setUsesScrollButtons(true);
    tabsMDI_->setElideMode(Qt::ElideRight);
    tabsMDI_->setFocusPolicy(Qt::NoFocus);
    tabsMDI_->setAttribute(Qt::WA_Hover);
    connect(menu_, &QMenu::aboutToShow, this, &TQVChartWindowList::BuildMenu);
    connect(tabsMDI_, &QTabBar::currentChanged, this, &TQVChartWindowList::TabChanged);
}

void TQVChartWindowList::Add(QMdiSubWindow* window, const QString& caption) {
    entries_.append({window, caption});
    // On an empty bar, addTab makes the new tab current and emits currentChanged. The blocker
    // keeps that from sending Chosen.
    const QSignalBlocker blocker(tabsMDI_);
    const int tab = tabsMDI_->addTab(caption);
    // The window is stored as a QObject*; TabWindow casts it back.
    tabsMDI_->setTabData(tab, QVariant::fromValue(static_cast<QObject*>(window)));
}

void TQVChartWindowList::Rename(QMdiSubWindow* window, const QString& listCaption,
                                const QString& tabCaption) {
    // The entry and the tab are looked up apart, so either may be missing and their captions may
    // differ.
    const int index = IndexOf(window);
    if (index >= 0) {
        entries_[index].caption = listCaption;
    }
    const int tab = TabIndexOf(window);
    if (tab >= 0) {
        tabsMDI_->setTabText(tab, tabCaption);
    }
}

void TQVChartWindowList::Remove(QMdiSubWindow* window) {
    const int index = IndexOf(window);
    if (index >= 0) {
        entries_.removeAt(index);
    }
    const int tab = TabIndexOf(window);
    if (tab >= 0) {
        // Removing the current tab moves the current index. Blocked, so a removal does not ask for
        // another window to be shown.
        const QSignalBlocker blocker(tabsMDI_);
        tabsMDI_->removeTab(tab);
    }
    if (active_ == window) {
        active_ = nullptr;
    }
}

QList<QMdiSubWindow*> TQVChartWindowList::Windows() const {
    QList<QMdiSubWindow*> windows;
    for (const Entry& entry : entries_) {
        // Entries whose window has been destroyed are skipped.
        if (entry.window) {
            windows.append(entry.window);
        }
    }
    return windows;
}

QString TQVChartWindowList::TabCaption(QMdiSubWindow* window) const {
    const int tab = TabIndexOf(window);
    return tab >= 0 ? tabsMDI_->tabText(tab) : QString();
}

void TQVChartWindowList::SelectTab(QMdiSubWindow* window) {
    const int tab = TabIndexOf(window);
    // No tab, or the tab is already current: the bar is left alone.
    if (tab < 0 || tab == tabsMDI_->currentIndex()) {
        return;
    }
    // A flag rather than a signal blocker: TabChanged stays quiet, while the bar's other listeners
    // still hear currentChanged.
    selectingTab_ = true;
    tabsMDI_->setCurrentIndex(tab);
    selectingTab_ = false;
}

void TQVChartWindowList::SetActive(QMdiSubWindow* window) {
    active_ = window;
    SelectTab(window);
}

int TQVChartWindowList::IndexOf(const QMdiSubWindow* window) const {
    for (int i = 0; i < entries_.size(); ++i) {
        if (entries_[i].window == window) {
            return i;
        }
    }
    return -1;
}

int TQVChartWindowList::TabIndexOf(const QMdiSubWindow* window) const {
    for (int i = 0; i < tabsMDI_->count(); ++i) {
        if (TabWindow(i) == window) {
            return i;
        }
    }
    return -1;
}

QMdiSubWindow* TQVChartWindowList::TabWindow(int index) const {
    if (index < 0 || index >= tabsMDI_->count()) {
        return nullptr;
    }
    // Gives null when a tab's data holds no sub-window.
    return qobject_cast<QMdiSubWindow*>(tabsMDI_->tabData(index).value<QObject*>());
}

void TQVChartWindowList::BuildMenu() {
    // Before the list drops down, its active entry and the active window's tab are selected.
    SelectTab(active_);
    // clear deletes the menu's own actions, and their connections with them, so entries never pile
    // up.
    menu_->clear();
    for (const Entry& entry : std::as_const(entries_)) {
        QAction* item = menu_->addAction(entry.caption);
        item->setCheckable(true);
        item->setChecked(entry.window == active_);
        // Captured as a QPointer, so a window destroyed after the menu was built is never sent.
        const QPointer<QMdiSubWindow> window = entry.window;
        connect(item, &QAction::triggered, this, [this, window] {
            if (window) {
                emit Chosen(window);
            }
        });
    }
}

void TQVChartWindowList::TabChanged(int index) {
    QMdiSubWindow* window = TabWindow(index);
    // When the last tab is removed, the index becomes -1, TabWindow gives null, and nothing is
    // sent.
    if (!selectingTab_ && window) {
        emit Chosen(window);
    }
}
