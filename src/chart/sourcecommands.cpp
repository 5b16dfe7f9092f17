// The "Data" and "Interval" bars of a chart window.

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QWidgetAction>

#include "chart/commandparts.h"
#include "chart/sourcecontroller.h"
#include "widgets/commandbar.h"
#include "widgets/ribbongroup.h"
#include "widgets/ribbonicons.h"
#include "widgets/symbolpicker.h"

using namespace CommandParts;

namespace {

// Builds the Data bar: a symbol picker, a Data Source menu whose source actions start hidden, a
// hidden data-folder field with its choose button, and the Reload, Export and Close commands, all
// stored in c.
void AddDataBar(TQVSourceCommands& c, QWidget* owner) {
    c.tbarData = new TQVCommandBar(QStringLiteral("Data"), QStringLiteral("Data"), owner);
    c.cbSecurity = new TQVSymbolPicker;
    c.cbSecurity->setMinimumWidth(130);
    Editor(c.tbarData, QStringLiteral("Symbol:"), c.cbSecurity,
           QStringLiteral("Select or Enter the Symbol of a Security to Display in this Chart"));

    c.btnDataSource = Command(c.tbarData, QStringLiteral("Data Source"));
    auto* menu = new QMenu(owner);
    menu->setToolTipsVisible(true);
    c.btnDataSource->setMenu(menu);
    // A QActionGroup is exclusive by default, so checking one source unchecks the others; its
    // parent is the button, which deletes it.
    auto* sources = new QActionGroup(c.btnDataSource);
    c.btnSNFeed = menu->addAction(QStringLiteral("Sharenet Data Feed"));
    c.btnESignal = menu->addAction(QStringLiteral("eSignal Data Feed"));
    c.btnMStock = menu->addAction(QStringLiteral("MetaStock Database"));
    c.btnSNText = menu->addAction(QStringLiteral("Sharenet ASCII Data"));
    // Every source action starts unchecked and hidden, and SourceButton maps each data-source kind
    // to one of these four.
    for (QAction* source : {c.btnSNFeed, c.btnESignal, c.btnMStock, c.btnSNText}) {
        source->setCheckable(true);
        source->setVisible(false);
        sources->addAction(source);
    }
    menu->addSeparator();
    // The default toggle sits outside the source group, so checking it never unchecks the chosen
    // source.
    c.btnSourceDefault = menu->addAction(QStringLiteral("Default Data Source"));
    c.btnSourceDefault->setToolTip(
        QStringLiteral("Select Active Data Source as Default Data Source"));
    c.btnSourceDefault->setCheckable(true);

    auto* folder = new QWidget;
    auto* folderLayout = new QHBoxLayout(folder);
    // Zero margins and spacing let the path field and its button read as one control.
    folderLayout->setContentsMargins(0, 0, 0, 0);
    folderLayout->setSpacing(0);
    c.editDataPath = new QLineEdit(folder);
    // The user cannot type a path here, so the folder changes only through the choose action or
    // code that sets the text.
    c.editDataPath->setReadOnly(true);
    c.editDataPath->setMinimumWidth(160);
    // A folder icon: a tool button would drop a caption's "..." from its text.
    c.btnDataPath = new QAction(owner->style()->standardIcon(QStyle::SP_DirOpenIcon),
                                QStringLiteral("Choose"), c.tbarData);
    c.btnDataPath->setToolTip(QStringLiteral("Choose the Data Folder"));
    auto* choose = new QToolButton(folder);
    // The button takes its icon, tooltip and enabled state from the action and triggers it when
    // clicked.
    choose->setDefaultAction(c.btnDataPath);
    choose->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // NoFocus keeps a click from pulling focus away from the editor in use.
    choose->setFocusPolicy(Qt::NoFocus);
    folderLayout->addWidget(c.editDataPath);
    folderLayout->addWidget(choose);
    QWidgetAction* folderItem =
        RibbonItem::Editor(c.tbarData, QStringLiteral("Data Folder:"), folder);
    // The whole folder item starts hidden, and itemDataPath keeps it so that it can be shown
    // later.
    folderItem->setVisible(false);
    c.tbarData->Add(folderItem);
    c.itemDataPath = folderItem;

    c.btnDataRefresh = Command(c.tbarData, QStringLiteral("Reload"),
                               QStringLiteral("Reload the Data for this Chart"));
    c.btnDataExport = Command(c.tbarData, QStringLiteral("Export"), QStringLiteral("Export"));
    c.btnClose = Command(c.tbarData, QStringLiteral("Close"), QStringLiteral("Close this Chart"));
    // Reload and Export start disabled; Close stays enabled.
    for (QAction* needsBars : {c.btnDataRefresh, c.btnDataExport}) {
        needsBars->setEnabled(false);
    }
}

void AddIntervalBar(TQVSourceCommands& c, QWidget* owner) {
    c.tbarInterval =
        new TQVCommandBar(QStringLiteral("Interval"), QStringLiteral("Interval"), owner);
    c.intervalGroup = new QActionGroup(c.tbarInterval);
    c.intervalGroup->setExclusive(true);
    // Each button stores its interval as an int in its data, so a triggered action of the group
    // gives its interval back, and intervalButtons leads from an interval to its button.
    const auto addInterval = [&c](TQVInterval interval) {
        QAction* button =
            Command(c.tbarInterval, IntervalShortCode(interval), IntervalName(interval));
        button->setCheckable(true);
        button->setData(static_cast<int>(interval));
        c.intervalGroup->addAction(button);
        c.intervalButtons[interval] = button;
    };
    // Daily, weekly and monthly are added before the two toggles, and the minute intervals after
    // them.
    for (TQVInterval interval : {qviDaily, qviWeekly, qviMonthly}) {
        addInterval(interval);
    }
    // The default toggle is not in intervalGroup, so toggling it leaves the checked interval
    // alone.
    c.btnIntervalDefault = Toggle(c.tbarInterval, QStringLiteral("Default Interval"));
    // The toggle's caption is the symbol; the item names what it does beside it.
    c.btnIntervalNew = new QAction(c.tbarInterval);
    c.btnIntervalNew->setCheckable(true);
    c.btnIntervalNew->setToolTip(
        QStringLiteral("Open a new chart of the current symbol when selecting a new interval"));
    c.btnIntervalNew->setIcon(RibbonIcons::NewChart());
    auto* newButton = new QToolButton;
    newButton->setDefaultAction(c.btnIntervalNew);
    newButton->setAutoRaise(true);
    newButton->setFocusPolicy(Qt::NoFocus);
    newButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    newButton->setMinimumWidth(60);
    Editor(c.tbarInterval, QStringLiteral("New Chart:"), newButton);
    // Walks the enumeration by integer, so every value from qviMin1 to qviMin300 becomes a button
    // in enum order.
    for (int interval = qviMin1; interval <= qviMin300; ++interval) {
        addInterval(static_cast<TQVInterval>(interval));
    }
}

}  // namespace

QAction* TQVSourceCommands::SourceButton(TQVDataSource source) const {
    switch (source) {
        case qvdsSNFeed:
            return btnSNFeed;
        case qvdsESignal:
            return btnESignal;
        case qvdsMStock:
            return btnMStock;
        case qvdsSNText:
            return btnSNText;
        // qvdsNone, like any value outside the listed cases, gives nullptr.
        case qvdsNone:
            break;
    }
    return nullptr;
}

// Both bars are parented to owner, and the folder icon comes from owner's style, so owner must not
// be null.
TQVSourceCommands TQVSourceCommands::Create(QWidget* owner) {
    TQVSourceCommands commands;
    AddDataBar(commands, owner);
    AddIntervalBar(commands, owner);
    return commands;
}
