// The "Indicators" sub-menu, the change menu and the "Indicator" bar of a chart window.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QWidgetAction>

#include "chart/commandparts.h"
#include "chart/indicatorkinds.h"
#include "chart/indicatorscontroller.h"
#include "widgets/colorbox.h"
#include "widgets/commandbar.h"
#include "widgets/rangespinbox.h"
#include "widgets/ribbongroup.h"

using namespace CommandParts;

namespace {

// The items of the kinds a menu offers, section by section; the item's data is the kind's code.
QHash<int, QAction*> KindItems(QMenu* menu, bool change) {
    // Hashed by the kind's code. If two kinds shared a code, the later one would replace the
    // earlier in the hash, though both stay in the menu.
    QHash<int, QAction*> items;
    // Starts at -1 so that no separator comes before the first offered item. After that, a
    // separator goes in whenever consecutive offered items differ in section. Sections 0,0,1,0
    // give separators before the third and fourth items.
    int section = -1;
    for (const TQVIndicatorKind* kind : TQVIndicatorKinds::All()) {
        const std::optional<TQVKindMenuItem> offered =
            change ? kind->ChangeItem() : kind->AddItem();
        // A kind that offers nothing in this menu is skipped without touching section, so it never
        // splits a section in two.
        if (!offered) {
            continue;
        }
        if (section >= 0 && offered->section != section) {
            menu->addSeparator();
        }
        section = offered->section;
        QAction* item = menu->addAction(offered->caption);
        item->setToolTip(offered->hint);
        item->setData(static_cast<int>(kind->Code()));
        items.insert(kind->Code(), item);
    }
    return items;
}

void AddIndicatorsMenu(TQVIndicatorCommands& c, TQVCommandBar* tools, QWidget* owner) {
    c.subIndicatorAdd = Command(tools, QStringLiteral("Indicators"));
    c.subIndicatorAdd->setEnabled(false);
    // Parented to owner, which therefore deletes the menu.
    auto* menu = new QMenu(owner);
    menu->setToolTipsVisible(true);
    c.subIndicatorAdd->setMenu(menu);
    c.addItems = KindItems(menu, false);
}

void AddChangeMenu(TQVIndicatorCommands& c, QWidget* owner) {
    auto* menu = new QMenu(owner);
    menu->setToolTipsVisible(true);
    c.popupIndicators = menu;
    // The section header comes before the first item, and KindItems adds no separator ahead of it.
    menu->addSection(QStringLiteral("Change Indicator"));
    c.changeItems = KindItems(menu, true);
}

void AddIndicatorEditBar(TQVIndicatorCommands& c, QWidget* owner) {
    c.tbarIndicatorEdit =
        new TQVCommandBar(QStringLiteral("Indicator"), QStringLiteral("Indicator"), owner);
    TQVCommandBar* bar = c.tbarIndicatorEdit;
    c.cbIndics = new QComboBox;
    c.cbIndics->setMinimumWidth(170);
    c.cbIndics->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Editor(bar, QStringLiteral("Indicator:"), c.cbIndics,
           QStringLiteral("Select the Indicator to Edit"));
    c.spinPeriodIndic = PeriodEditor();
    c.itemPeriodIndic = RibbonItem::Editor(bar, QStringLiteral("Period:"), c.spinPeriodIndic);
    // Takes the first QLabel child of the item's widget, so the period caption can be rewritten
    // per kind. This is nullptr if the editor has no label.
    c.lblPeriodIndic = c.itemPeriodIndic->defaultWidget()->findChild<QLabel*>();
    // Hidden until TQVIndicatorEditors::Show finds a kind with a shared period caption.
    c.itemPeriodIndic->setVisible(false);
    bar->Add(c.itemPeriodIndic);
    PenEditors(bar, QStringLiteral("Colour:"), c.cbColorIndic, c.spinWidthIndic);
    // Red only until a record's colour is shown.
    c.cbColorIndic->SetColor(Qt::red);
    c.btnVisIndic =
        Toggle(bar, QStringLiteral("Hide"), QStringLiteral("Show or Hide the Selected Indicator"));
    c.btnRemoveIndic = Command(bar, QStringLiteral("Remove"),
                               QStringLiteral("Remove the Selected Indicator from the Chart"));
    c.btnVisAllIndics =
        Command(bar, QStringLiteral("Hide All"),
                QStringLiteral("Hide All Indicator Boxes and Show Only the Price Chart"));
}

}  // namespace

// The commands are built onto a local value and returned by value. The menus and the bar are
// parented to owner.
TQVIndicatorCommands TQVIndicatorCommands::Create(TQVCommandBar* tools, QWidget* owner) {
    TQVIndicatorCommands commands;
    AddIndicatorsMenu(commands, tools, owner);
    AddChangeMenu(commands, owner);
    AddIndicatorEditBar(commands, owner);
    return commands;
}
