/*
 * Keeps the frame's bar sites and merges command bars into the sites of the same name. Each action
 * added is recorded with its host, so that Unmerge can take out all of them, last first. Unmerge
 * clears the record, so it undoes everything merged since the previous Unmerge. Both hold back
 * painting of a given widget while they work.
 */
#include "widgets/commandbar.h"

#include <QAction>
#include <QWidget>

TQVCommandBar::TQVCommandBar(const QString& name, const QString& caption, QObject* owner)
    : QObject(owner), name_(name), caption_(caption) {
    setObjectName(name);
}

void TQVBarManager::Register(TQVBarSite* bar) {
    bars_.push_back(bar);
}

TQVBarSite* TQVBarManager::Find(const QString& name) const {
    for (TQVBarSite* bar : bars_) {
        // The first site of that name, in registration order; SetShown, by contrast, reaches every
        // site with the name.
        if (bar->Name() == name) {
            return bar;
        }
    }
    return nullptr;
}

void TQVBarManager::SetShown(const QString& name, bool shown) {
    for (TQVBarSite* bar : bars_) {
        if (bar->Name() == name) {
            bar->SetShown(shown);
        }
    }
}

void TQVBarManager::Merge(const QList<TQVCommandBar*>& bars, QWidget* lockTarget) {
    // Updates go back to their earlier state, not simply on, so a caller that had already held
    // them back keeps them held.
    const bool wasEnabled = lockTarget->updatesEnabled();
    lockTarget->setUpdatesEnabled(false);
    for (const TQVCommandBar* bar : bars) {
        for (TQVBarSite* site : bars_) {
            if (site->Name() != bar->Name()) {
                continue;
            }
            for (QAction* action : bar->Actions()) {
                // When several sites share the bar's name, each one gets the actions and each pair
                // is recorded.
                site->ItemHost()->addAction(action);
                merged_.push_back({site->ItemHost(), action});
            }
        }
    }
    lockTarget->setUpdatesEnabled(wasEnabled);
}

void TQVBarManager::Unmerge(QWidget* lockTarget) {
    const bool wasEnabled = lockTarget->updatesEnabled();
    lockTarget->setUpdatesEnabled(false);
    // Last merged first, so each bar gives its items back in the reverse of their arrival.
    for (auto it = merged_.rbegin(); it != merged_.rend(); ++it) {
        // A host or action destroyed since the merge reads as null through its QPointer and is
        // skipped.
        if (it->host && it->action) {
            it->host->removeAction(it->action);
        }
    }
    merged_.clear();
    lockTarget->setUpdatesEnabled(wasEnabled);
}

bool AnyActionVisible(const QWidget& host) {
    const auto actions = host.actions();
    // Stops at the first visible action; a widget without actions gives false.
    for (const QAction* action : actions) {
        if (action->isVisible()) {
            return true;
        }
    }
    return false;
}
