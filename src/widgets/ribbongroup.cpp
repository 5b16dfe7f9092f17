/*
 * Turns a group's actions into widgets and places them on a grid. Each ActionAdded event creates a
 * widget, either a tool button or a widget action's own widget, and records it in widgets_;
 * ActionRemoved and the destructor release it. Every action event then rebuilds the grid from
 * actions() in order: large items span all kSmallRows rows of a new column, and small items fill a
 * column top to bottom before moving on. The group hides itself unless it is shown and has a
 * visible action.
 */
#include "widgets/ribbongroup.h"

#include <QAction>
#include <QActionEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// A dynamic property that marks an action as large; when it is absent the action is small, since
// an invalid QVariant converts to false.
const char* const kLargeProperty = "qvRibbonLarge";
constexpr int kSmallRows = 3;
constexpr int kLargeIcon = 32;
constexpr int kSmallIcon = 16;

}  // namespace

void RibbonItem::SetLarge(QAction* action) {
    action->setProperty(kLargeProperty, true);
}

bool RibbonItem::IsLarge(const QAction* action) {
    return action->property(kLargeProperty).toBool();
}

QWidgetAction* RibbonItem::Editor(QObject* owner, const QString& caption, QWidget* editor,
                                  const QString& hint) {
    // The container has no parent until setDefaultWidget hands it to the action.
    auto* item = new QWidget;
    auto* layout = new QHBoxLayout(item);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(4);
    if (!caption.isEmpty()) {
        layout->addWidget(new QLabel(caption, item));
    }
    // Reparenting moves the editor into the container, so it goes wherever the container goes.
    editor->setParent(item);
    layout->addWidget(editor);
    if (!hint.isEmpty()) {
        editor->setToolTip(hint);
    }
    auto* action = new QWidgetAction(owner);
    action->setDefaultWidget(item);
    return action;
}

TQVRibbonGroup::TQVRibbonGroup(const QString& name, const QString& caption, QWidget* parent)
    : QFrame(parent),
      name_(name),
      items_(new QWidget(this)),
      grid_(new QGridLayout(items_)),
      caption_(new QLabel(caption, this)) {
    setObjectName(QStringLiteral("RibbonGroup"));
    setProperty("groupName", name);
    grid_->setContentsMargins(2, 2, 2, 0);
    grid_->setHorizontalSpacing(2);
    grid_->setVerticalSpacing(1);
    caption_->setObjectName(QStringLiteral("RibbonGroupCaption"));
    caption_->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 1, 3, 1);
    layout->setSpacing(0);
    layout->addWidget(items_, 1);
    layout->addWidget(caption_);
    // Starts hidden, because a group with no actions yet cannot be displayed.
    setVisible(false);
}

TQVRibbonGroup::~TQVRibbonGroup() {
    // Hand widgets of widget actions back to their actions, which own them.
    for (QAction* action : widgets_.keys()) {
        ReleaseItemWidget(action);
    }
}

void TQVRibbonGroup::SetShown(bool shown) {
    shown_ = shown;
    setVisible(IsDisplayed());
}

bool TQVRibbonGroup::IsDisplayed() const {
    return shown_ && AnyActionVisible(*this);
}

void TQVRibbonGroup::SetCaption(const QString& caption) {
    caption_->setText(caption);
}

QString TQVRibbonGroup::Caption() const {
    return caption_->text();
}

void TQVRibbonGroup::actionEvent(QActionEvent* event) {
    QAction* action = event->action();
    switch (event->type()) {
        case QEvent::ActionAdded:
            widgets_.insert(action, MakeItemWidget(action));
            break;
        case QEvent::ActionRemoved:
            ReleaseItemWidget(action);
            break;
        default:
            break;
    }
    // Runs for every action event, including ActionChanged, so a change to an action's visibility
    // moves the remaining items up.
    Relayout();
}

QWidget* TQVRibbonGroup::MakeItemWidget(QAction* action) {
    if (auto* widgetAction = qobject_cast<QWidgetAction*>(action)) {
        // requestWidget gives the widget action's widget parented to items_, or null when none can
        // be given; Relayout skips a null entry.
        return widgetAction->requestWidget(items_);
    }
    auto* button = new QToolButton(items_);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    const bool large = RibbonItem::IsLarge(action);
    button->setToolButtonStyle(large ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(large ? kLargeIcon : kSmallIcon, large ? kLargeIcon : kSmallIcon));
    if (large) {
        // Expanding lets a large button fill the three rows it spans.
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    }
    if (action->menu()) {
        // InstantPopup makes a click open the menu instead of triggering the action.
        button->setPopupMode(QToolButton::InstantPopup);
    }
    return button;
}

void TQVRibbonGroup::ReleaseItemWidget(QAction* action) {
    // take removes the entry, so a second release of the same action returns early.
    QWidget* widget = widgets_.take(action);
    if (!widget) {
        return;
    }
    grid_->removeWidget(widget);
    if (auto* widgetAction = qobject_cast<QWidgetAction*>(action)) {
        // The widget action's widget is handed back to it rather than deleted, while a tool button
        // made by this group is deleted.
        widgetAction->releaseWidget(widget);
    } else {
        delete widget;
    }
}

void TQVRibbonGroup::Relayout() {
    // The grid is cleared first so each visible widget is placed afresh in action order.
    for (QWidget* widget : std::as_const(widgets_)) {
        grid_->removeWidget(widget);
    }
    int column = 0;
    int row = 0;
    for (QAction* action : actions()) {
        QWidget* widget = widgets_.value(action);
        if (!widget) {
            continue;
        }
        // A hidden action hides its widget and takes no cell, so the items after it close the gap.
        widget->setVisible(action->isVisible());
        if (!action->isVisible()) {
            continue;
        }
        if (RibbonItem::IsLarge(action)) {
            // A partly filled small column is closed first: after two small items at rows 0 and 1
            // of column 0, a large item goes to column 1 and the next item starts at column 2, row
            // 0.
            if (row > 0) {
                ++column;
            }
            grid_->addWidget(widget, 0, column, kSmallRows, 1);
            ++column;
            row = 0;
            continue;
        }
        grid_->addWidget(widget, row, column, Qt::AlignLeft | Qt::AlignVCenter);
        // Three small items fill rows 0 to 2 of a column, and the fourth starts the next column.
        if (++row == kSmallRows) {
            row = 0;
            ++column;
        }
    }
    // Visibility is rechecked after every rebuild, since an action may have just become visible or
    // hidden.
    setVisible(IsDisplayed());
}
