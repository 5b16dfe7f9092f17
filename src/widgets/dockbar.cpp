/*
 * Keeps the bar's visibility equal to IsDisplayed, rechecking it whenever SetShown changes the
 * shown flag and after every action event the base toolbar handles.
 */
#include "widgets/dockbar.h"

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
    return shown_ && AnyActionVisible(*this);
}

void TQVDockBar::actionEvent(QActionEvent* event) {
    QToolBar::actionEvent(event);
    setVisible(IsDisplayed());
}
