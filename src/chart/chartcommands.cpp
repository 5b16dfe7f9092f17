#include "chart/chartcommands.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QWidgetAction>

#include "chart/commandparts.h"
#include "chart/indicatorkinds.h"
#include "widgets/colorbox.h"
#include "widgets/commandbar.h"
#include "widgets/rangespinbox.h"
#include "widgets/ribbongroup.h"
#include "widgets/ribbonicons.h"
#include "widgets/symbolpicker.h"

using namespace CommandParts;

namespace {

void AddTemplatesBar(TQVChartCommands& c, QWidget* owner) {
    c.tbarTemplates = new TQVCommandBar(QStringLiteral("Chart Templates"),
                                        QStringLiteral("Chart Templates"), owner);
    c.cbTemplates = new QComboBox;
    c.cbTemplates->setMinimumWidth(130);
    c.cbTemplates->setEnabled(false);
    Editor(c.tbarTemplates, QStringLiteral("Template:"), c.cbTemplates,
           QStringLiteral("Select a Chart Layout Template to Apply to this Chart"));
    c.btnTemplateRefresh = Command(c.tbarTemplates, QStringLiteral("Refresh"),
                                   QStringLiteral("Refresh the Current Chart Layout"));
    c.btnTemplateDefault =
        Toggle(c.tbarTemplates, QStringLiteral("Default Template"),
               QStringLiteral("Set the Current Template as the Default Template for all Charts"));
    c.btnTemplateSave = Command(c.tbarTemplates, QStringLiteral("Save As Template"),
                                QStringLiteral("Save the Current Chart Layout as  a Template"));
    c.btnTemplateDelete = Command(c.tbarTemplates, QStringLiteral("Delete"),
                                  QStringLiteral("Delete the selected Chart Template"));
    for (QAction* button :
         {c.btnTemplateRefresh, c.btnTemplateDefault, c.btnTemplateSave, c.btnTemplateDelete}) {
        button->setEnabled(false);
    }
}

// The items of the kinds a menu offers, section by section; the item's data is the kind's code.
QHash<int, QAction*> KindItems(QMenu* menu, bool change) {
    QHash<int, QAction*> items;
    int section = -1;
    for (const TQVIndicatorKind* kind : TQVIndicatorKinds::All()) {
        const std::optional<TQVKindMenuItem> offered =
            change ? kind->ChangeItem() : kind->AddItem();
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

void AddToolsBar(TQVChartCommands& c, QWidget* owner) {
    c.tbarTools =
        new TQVCommandBar(QStringLiteral("Chart Tools"), QStringLiteral("Chart Tools"), owner);
    c.subIndicatorAdd = Command(c.tbarTools, QStringLiteral("Indicators"));
    c.subIndicatorAdd->setEnabled(false);
    auto* menu = new QMenu(owner);
    menu->setToolTipsVisible(true);
    c.subIndicatorAdd->setMenu(menu);
    c.addItems = KindItems(menu, false);
}

void AddChangeMenu(TQVChartCommands& c, QWidget* owner) {
    auto* menu = new QMenu(owner);
    menu->setToolTipsVisible(true);
    c.popupIndicators = menu;
    menu->addSection(QStringLiteral("Change Indicator"));
    c.changeItems = KindItems(menu, true);
}

void AddIndicatorEditBar(TQVChartCommands& c, QWidget* owner) {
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
    c.lblPeriodIndic = c.itemPeriodIndic->defaultWidget()->findChild<QLabel*>();
    c.itemPeriodIndic->setVisible(false);
    bar->Add(c.itemPeriodIndic);
    PenEditors(bar, QStringLiteral("Colour:"), c.cbColorIndic, c.spinWidthIndic);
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

TQVChartCommands TQVChartCommands::Create(QWidget* owner) {
    TQVChartCommands commands;
    AddTemplatesBar(commands, owner);
    // Indicator management.
    AddToolsBar(commands, owner);
    AddChangeMenu(commands, owner);
    AddIndicatorEditBar(commands, owner);
    return commands;
}
