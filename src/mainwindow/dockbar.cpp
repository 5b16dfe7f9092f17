/*
 * A fixed toolbar shown only while SetShown has asked for it and at least one of its actions is
 * visible; actionEvent rechecks this whenever actions are added, changed or removed.
 */
#include "mainwindow/dockbar.h"

#include <QAction>

TQVDockBar::TQVDockBar(const QString& name, QWidget* parent) : QToolBar(name, parent), name_(name) {
    setObjectName(name);
    setMovable(false);
    setFloatable(false);
    setVisible(false);
}

void TQVDockBar::SetShown(bool shown) {
    shown_ = shown;
    setVisible(IsDisplayed());
}

bool TQVDockBar::IsDisplayed() const {
    if (!shown_) {
        return false;
    }
    for (const QAction* action : actions()) {
        if (action->isVisible()) {
            return true;
        }
    }
    return false;
}

void TQVDockBar::actionEvent(QActionEvent* event) {
    QToolBar::actionEvent(event);
    setVisible(IsDisplayed());
}
