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

QScrollBar* DisabledScrollBar(int minimum, int maximum, int position) {
    auto* bar = new QScrollBar(Qt::Horizontal);
    bar->setRange(minimum, maximum);
    bar->setValue(position);
    bar->setMinimumWidth(160);
    bar->setEnabled(false);
    return bar;
}

void AddDataBar(TQVChartCommands& c, QWidget* owner) {
    c.tbarData = new TQVCommandBar(QStringLiteral("Data"), QStringLiteral("Data"), owner);
    c.cbSecurity = new TQVSymbolPicker;
    c.cbSecurity->setMinimumWidth(130);
    Editor(c.tbarData, QStringLiteral("Symbol:"), c.cbSecurity,
           QStringLiteral("Select or Enter the Symbol of a Security to Display in this Chart"));

    c.btnDataSource = Command(c.tbarData, QStringLiteral("Data Source"));
    auto* menu = new QMenu(owner);
    menu->setToolTipsVisible(true);
    c.btnDataSource->setMenu(menu);
    auto* sources = new QActionGroup(c.btnDataSource);
    c.btnSNFeed = menu->addAction(QStringLiteral("Sharenet Data Feed"));
    c.btnESignal = menu->addAction(QStringLiteral("eSignal Data Feed"));
    c.btnMStock = menu->addAction(QStringLiteral("MetaStock Database"));
    c.btnSNText = menu->addAction(QStringLiteral("Sharenet ASCII Data"));
    for (QAction* source : {c.btnSNFeed, c.btnESignal, c.btnMStock, c.btnSNText}) {
        source->setCheckable(true);
        source->setVisible(false);
        sources->addAction(source);
    }
    menu->addSeparator();
    c.btnSourceDefault = menu->addAction(QStringLiteral("Default Data Source"));
    c.btnSourceDefault->setToolTip(
        QStringLiteral("Select Active Data Source as Default Data Source"));
    c.btnSourceDefault->setCheckable(true);

    auto* folder = new QWidget;
    auto* folderLayout = new QHBoxLayout(folder);
    folderLayout->setContentsMargins(0, 0, 0, 0);
    folderLayout->setSpacing(0);
    c.editDataPath = new QLineEdit(folder);
    c.editDataPath->setReadOnly(true);
    c.editDataPath->setMinimumWidth(160);
    // A folder icon: a tool button would drop a caption's "..." from its text.
    c.btnDataPath = new QAction(owner->style()->standardIcon(QStyle::SP_DirOpenIcon),
                                QStringLiteral("Choose"), c.tbarData);
    c.btnDataPath->setToolTip(QStringLiteral("Choose the Data Folder"));
    auto* choose = new QToolButton(folder);
    choose->setDefaultAction(c.btnDataPath);
    choose->setToolButtonStyle(Qt::ToolButtonIconOnly);
    choose->setFocusPolicy(Qt::NoFocus);
    folderLayout->addWidget(c.editDataPath);
    folderLayout->addWidget(choose);
    QWidgetAction* folderItem =
        RibbonItem::Editor(c.tbarData, QStringLiteral("Data Folder:"), folder);
    folderItem->setVisible(false);
    c.tbarData->Add(folderItem);
    c.itemDataPath = folderItem;

    c.btnDataRefresh = Command(c.tbarData, QStringLiteral("Reload"),
                               QStringLiteral("Reload the Data for this Chart"));
    c.btnDataExport = Command(c.tbarData, QStringLiteral("Export"), QStringLiteral("Export"));
    c.btnClose = Command(c.tbarData, QStringLiteral("Close"), QStringLiteral("Close this Chart"));
    for (QAction* needsBars : {c.btnDataRefresh, c.btnDataExport}) {
        needsBars->setEnabled(false);
    }
}

void AddIntervalBar(TQVChartCommands& c, QWidget* owner) {
    c.tbarInterval =
        new TQVCommandBar(QStringLiteral("Interval"), QStringLiteral("Interval"), owner);
    c.intervalGroup = new QActionGroup(c.tbarInterval);
    c.intervalGroup->setExclusive(true);
    const auto addInterval = [&c](TQVInterval interval) {
        QAction* button =
            Command(c.tbarInterval, IntervalShortCode(interval), IntervalName(interval));
        button->setCheckable(true);
        button->setData(static_cast<int>(interval));
        c.intervalGroup->addAction(button);
        c.intervalButtons[interval] = button;
    };
    for (TQVInterval interval : {qviDaily, qviWeekly, qviMonthly}) {
        addInterval(interval);
    }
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
    for (int interval = qviMin1; interval <= qviMin300; ++interval) {
        addInterval(static_cast<TQVInterval>(interval));
    }
}

void AddStyleBar(TQVChartCommands& c, QWidget* owner) {
    c.tbarStyle =
        new TQVCommandBar(QStringLiteral("Chart Style"), QStringLiteral("Chart Style"), owner);
    c.styleGroup = new QActionGroup(c.tbarStyle);
    c.styleGroup->setExclusive(true);
    const struct {
        TQVPriceStyle style;
        const char* caption;
    } buttons[] = {
        {qvpsCloseLine, "Close Line"},
        {qvpsCandleStick, "Candle Stick"},
        {qvpsCandleBar, "Candle Bar"},
        {qvpsCandleHiLo, "Candle HiLo"},
        {qvpsCandleOpenClose, "Candle OpenClose"},
        {qvpsCandleLine, "Candle Line"},
    };
    for (const auto& b : buttons) {
        QAction* button = Toggle(c.tbarStyle, QLatin1String(b.caption));
        button->setData(static_cast<int>(b.style));
        c.styleGroup->addAction(button);
        c.styleButtons[b.style] = button;
    }
    c.btnStyleStairs = Toggle(c.tbarStyle, QStringLiteral("Stairs"));
    c.btnStyleStairs->setEnabled(false);
}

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

void AddViewBars(TQVChartCommands& c, QWidget* owner) {
    c.tbarZoom = new TQVCommandBar(QStringLiteral("Zoom"), QStringLiteral("Zoom"), owner);
    c.scrollPoints = DisabledScrollBar(3, 10000, 3);
    Editor(c.tbarZoom, QStringLiteral("Zoom"), c.scrollPoints);
    c.editPoints = new QLineEdit;
    c.editPoints->setValidator(new QIntValidator(0, 1000000, c.editPoints));
    c.editPoints->setMaximumWidth(60);
    c.editPoints->setEnabled(false);
    Editor(c.tbarZoom, {}, c.editPoints);
    c.lblPoints = new QLabel(QStringLiteral("Points"));
    Editor(c.tbarZoom, {}, c.lblPoints);

    c.tbarScroll = new TQVCommandBar(QStringLiteral("Scroll"), QStringLiteral("Scroll"), owner);
    c.editDate = new QDateTimeEdit;
    c.editDate->setEnabled(false);
    Editor(c.tbarScroll, QStringLiteral("Date:"), c.editDate);
    c.scrollDate = DisabledScrollBar(0, 0, 0);
    Editor(c.tbarScroll, {}, c.scrollDate);
}

void AddPriceBar(TQVChartCommands& c, QWidget* owner) {
    c.tbarPriceEdit =
        new TQVCommandBar(QStringLiteral("Price Chart"), QStringLiteral("Price Chart"), owner);
    PenEditors(c.tbarPriceEdit, QStringLiteral("Line:"), c.cbColorLine, c.spinWidthLine);
    c.cbColorCandleUp = new TQVColorBox;
    Editor(c.tbarPriceEdit, QStringLiteral("Candle Up:"), c.cbColorCandleUp);
    c.cbColorCandleDown = new TQVColorBox;
    Editor(c.tbarPriceEdit, QStringLiteral("Candle Down:"), c.cbColorCandleDown);
    PenEditors(c.tbarPriceEdit, QStringLiteral("Fourier:"), c.cbColorFourier, c.spinWidthFourier);
    c.btnVisFourier = Command(c.tbarPriceEdit, QStringLiteral("Hide"));
    c.cbColorVolume = new TQVColorBox;
    Editor(c.tbarPriceEdit, QStringLiteral("Volume:"), c.cbColorVolume);
    c.btnVisVolume = Command(c.tbarPriceEdit, QStringLiteral("Hide"));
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

QAction* TQVChartCommands::SourceButton(TQVDataSource source) const {
    switch (source) {
        case qvdsSNFeed:
            return btnSNFeed;
        case qvdsESignal:
            return btnESignal;
        case qvdsMStock:
            return btnMStock;
        case qvdsSNText:
            return btnSNText;
        case qvdsNone:
            break;
    }
    return nullptr;
}

TQVChartCommands TQVChartCommands::Create(QWidget* owner) {
    TQVChartCommands commands;
    AddDataBar(commands, owner);
    AddIntervalBar(commands, owner);
    AddStyleBar(commands, owner);
    AddTemplatesBar(commands, owner);
    AddViewBars(commands, owner);
    AddPriceBar(commands, owner);
    // Indicator management.
    AddToolsBar(commands, owner);
    AddChangeMenu(commands, owner);
    AddIndicatorEditBar(commands, owner);
    return commands;
}
