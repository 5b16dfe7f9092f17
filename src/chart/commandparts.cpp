/*
 * Builds the buttons and editors that a chart's command bars hold. Each button is created as a
 * child of its bar and added to it, and editors are added with a caption. The width, period and
 * list editors are made without a parent, for the caller to place.
 */
#include "chart/commandparts.h"

#include <QAction>
#include <QComboBox>
#include <QWidgetAction>

#include "widgets/colorbox.h"
#include "widgets/commandbar.h"
#include "widgets/rangespinbox.h"
#include "widgets/ribbongroup.h"

namespace {

constexpr int kMinWidth = 1;
constexpr int kMaxWidth = 4;
constexpr int kMinPeriod = 1;
constexpr int kMaxPeriod = 200;

}  // namespace

namespace CommandParts {

// A tooltip is set only when the hint is not empty.
QAction* Command(TQVCommandBar* bar, const QString& caption, const QString& hint) {
    auto* action = new QAction(caption, bar);
    if (!hint.isEmpty()) {
        action->setToolTip(hint);
    }
    bar->Add(action);
    return action;
}

QAction* Toggle(TQVCommandBar* bar, const QString& caption, const QString& hint) {
    QAction* action = Command(bar, caption, hint);
    action->setCheckable(true);
    return action;
}

void Editor(TQVCommandBar* bar, const QString& caption, QWidget* editor, const QString& hint) {
    bar->Add(RibbonItem::Editor(bar, caption, editor, hint));
}

TQVRangeSpinBox* WidthEditor() {
    // Width spinners run from 1 to 4 in steps of 1 and start at 1.
    auto* spin = new TQVRangeSpinBox(kMinWidth, kMaxWidth, 1, nullptr);
    spin->ShowValue(kMinWidth);
    return spin;
}

TQVRangeSpinBox* PeriodEditor() {
    // Period spinners run from 1 to 200 in steps of 1 and start at 1.
    auto* spin = new TQVRangeSpinBox(kMinPeriod, kMaxPeriod, 1, nullptr);
    spin->ShowValue(kMinPeriod);
    return spin;
}

QComboBox* ListEditor(const QStringList& entries) {
    auto* list = new QComboBox;
    list->addItems(entries);
    return list;
}

void PenEditors(TQVCommandBar* bar, const QString& caption, TQVColorBox*& color,
                TQVRangeSpinBox*& width) {
    // Both reference parameters receive the new editors, so the caller keeps pointers to wire up.
    color = new TQVColorBox;
    Editor(bar, caption, color);
    width = WidthEditor();
    Editor(bar, QStringLiteral("Width:"), width);
}

}  // namespace CommandParts
