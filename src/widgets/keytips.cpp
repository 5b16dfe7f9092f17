/*
 * Maps Alt+letter shortcuts onto ribbon tabs and commands. The constructor and Add register one
 * window-wide QShortcut per distinct letter, and its activation goes to AltLetter. AltLetter
 * either opens a visible tab with that letter and arms a one-key wait, or triggers the matching
 * command on the active tab. While armed, an application-wide event filter takes the next key:
 * Escape cancels, a command letter triggers, and a mouse press or any other key ends the wait.
 */
#include "widgets/keytips.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QTabBar>
#include <QToolButton>

#include "widgets/ribbon.h"
#include "widgets/ribbongroup.h"

TQVKeyTips::TQVKeyTips(TQVRibbon& ribbon, QWidget* window)
    : QObject(window), ribbon_(ribbon), window_(window) {
    for (int tab = 0; tab < ribbon_.TabCount(); ++tab) {
        if (!ribbon_.TabKeyTip(tab).isNull()) {
            EnsureShortcut(ribbon_.TabKeyTip(tab));
        }
    }
}

void TQVKeyTips::Add(int tab, QChar letter, QAction* action, TQVRibbonGroup* group) {
    // Letters are stored upper-case, so a tip added as 'a' matches Alt+A and the upper-cased key
    // text that eventFilter compares.
    tips_.append({tab, letter.toUpper(), action, group});
    EnsureShortcut(letter.toUpper());
}

void TQVKeyTips::EnsureShortcut(QChar letter) {
    // A tab and a command may share a letter; one shortcut serves both, and AltLetter decides
    // which one wins.
    if (shortcuts_.contains(letter)) {
        return;
    }
    auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Alt+") + letter), window_);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, letter] { AltLetter(letter); });
    shortcuts_.insert(letter, shortcut);
}

void TQVKeyTips::AltLetter(QChar letter) {
    // Ends any earlier wait first, so a second Alt+letter starts from a clean state.
    Disarm();
    for (int tab = 0; tab < ribbon_.TabCount(); ++tab) {
        if (ribbon_.TabKeyTip(tab) == letter && ribbon_.Tabs()->isTabVisible(tab)) {
            ribbon_.ActivateTab(tab);
            Arm(tab);
            return;
        }
    }
    // No visible tab has the letter, so it runs a command on the tab already open, or does nothing
    // when none matches.
    Trigger(ribbon_.ActiveTab(), letter);
}

bool TQVKeyTips::Trigger(int tab, QChar letter) {
    for (const Tip& tip : std::as_const(tips_)) {
        // Skips tips whose action is gone (the QPointer is null), hidden or disabled; the first
        // remaining match wins.
        if (tip.tab != tab || tip.letter != letter || !tip.action || !tip.action->isVisible() ||
            !tip.action->isEnabled()) {
            continue;
        }
        // Commands with a drop-down open it, as a click on their button would.
        auto* button = tip.group
                           ? qobject_cast<QToolButton*>(tip.group->WidgetForAction(tip.action))
                           : nullptr;
        // A drop-down command whose button exists opens its menu; otherwise, including when the
        // group or its widget is gone, the action is triggered directly.
        if (button && tip.action->menu()) {
            button->showMenu();
        } else {
            tip.action->trigger();
        }
        return true;
    }
    return false;
}

void TQVKeyTips::Arm(int tab) {
    armedTab_ = tab;
    qApp->installEventFilter(this);
}

void TQVKeyTips::Disarm() {
    // The guard limits removeEventFilter to the armed case, so repeated calls do nothing.
    if (armedTab_ >= 0) {
        armedTab_ = -1;
        qApp->removeEventFilter(this);
    }
}

bool TQVKeyTips::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        Disarm();
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A lone Alt or Shift press leaves the wait armed, so the second key may be typed with
        // either held.
        if (key->key() == Qt::Key_Alt || key->key() == Qt::Key_Shift) {
            return QObject::eventFilter(watched, event);
        }
        // Read before Disarm, which resets armedTab_ to -1.
        const int tab = armedTab_;
        Disarm();
        if (key->key() == Qt::Key_Escape) {
            // Escape is consumed, so it only cancels the wait.
            return true;
        }
        const QString text = key->text().toUpper();
        // Only a single-character key that runs a command is consumed; any other key still reaches
        // its target after the wait has ended.
        if (text.size() == 1 && Trigger(tab, text.at(0))) {
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
