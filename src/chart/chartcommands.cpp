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

void AddToolsBar(TQVChartCommands& c, QWidget* owner) {
    c.tbarTools =
        new TQVCommandBar(QStringLiteral("Chart Tools"), QStringLiteral("Chart Tools"), owner);
}

void AddTrendLineBar(TQVChartCommands& c, QWidget* owner) {
    c.tbarTrendLine =
        new TQVCommandBar(QStringLiteral("Trend Line"), QStringLiteral("Trend Line"), owner);
    c.cbAxisTrendLine = new QComboBox;
    c.cbAxisTrendLine->setMinimumWidth(130);
    Editor(c.tbarTrendLine, QStringLiteral("Axis:"), c.cbAxisTrendLine,
           QStringLiteral("Select the Axis for the Trend Line"));
    c.btnAddTrendLine =
        Command(c.tbarTrendLine, QStringLiteral("Add"), QStringLiteral("Add a New Trend Line"));
    c.btnRemoveTrendLine = Command(c.tbarTrendLine, QStringLiteral("Remove"),
                                   QStringLiteral("Remove the Selected Trend Line"));
    c.cbColorTrendLine = new TQVColorBox;
    Editor(c.tbarTrendLine, QStringLiteral("Colour:"), c.cbColorTrendLine,
           QStringLiteral("Change the Colour of the Selected Trend Line"));
    c.spinWidthTrendLine = WidthEditor();
    Editor(c.tbarTrendLine, QStringLiteral("Width:"), c.spinWidthTrendLine,
           QStringLiteral("Change the Width of the Selected Trend Line"));
}

void AddCrosshairBar(TQVChartCommands& c, QWidget* owner) {
    c.tbarCrosshair = new TQVCommandBar(QStringLiteral("Crosshair Cursor"),
                                        QStringLiteral("Crosshair Cursor"), owner);
    c.cbAxisCrosshair = new QComboBox;
    c.cbAxisCrosshair->setMinimumWidth(130);
    Editor(c.tbarCrosshair, QStringLiteral("Axis:"), c.cbAxisCrosshair,
           QStringLiteral("Select the Axis for the Crosshair"));
    c.btnCrosshairHide = Command(c.tbarCrosshair, QStringLiteral("Hide"),
                                 QStringLiteral("Hide the Crosshair Cursor"));
    c.cbColorCrosshair = new TQVColorBox;
    Editor(c.tbarCrosshair, QStringLiteral("Colour:"), c.cbColorCrosshair,
           QStringLiteral("Set the Colour of the Crosshair Cursor"));
    c.spinWidthCrosshair = WidthEditor();
    Editor(c.tbarCrosshair, QStringLiteral("Width:"), c.spinWidthCrosshair,
           QStringLiteral("Set the Width of the Crosshair Cursor"));
    c.cbCrosshairStyle = new QComboBox;
    c.cbCrosshairStyle->addItems({QStringLiteral("Horizontal"), QStringLiteral("Vertical"),
                                  QStringLiteral("Both"), QStringLiteral("Scope"),
                                  QStringLiteral("Scope Only")});
    Editor(c.tbarCrosshair, QStringLiteral("Style:"), c.cbCrosshairStyle,
           QStringLiteral("Select a Crosshair Style"));
    c.btnCrosshairMouse = Toggle(c.tbarCrosshair, QStringLiteral("Follow Mouse"),
                                 QStringLiteral("Crosshair Cursor will Follow the Mouse"));
}

void AddMagnifierBar(TQVChartCommands& c, QWidget* owner) {
    c.tbarMagnifier =
        new TQVCommandBar(QStringLiteral("Magnifier"), QStringLiteral("Magnifier"), owner);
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
    AddViewBars(commands, owner);
    AddPriceBar(commands, owner);
    AddToolsBar(commands, owner);
    AddTrendLineBar(commands, owner);
    AddCrosshairBar(commands, owner);
    AddMagnifierBar(commands, owner);
    return commands;
}

void TQVChartCommands::AddToolItems(QWidget* owner) {
    btnToolTrendLine = Toggle(tbarTools, QStringLiteral("Trend Line"),
                              QStringLiteral("Draw a Trend Line on this Chart"));
    btnToolCursor = Toggle(tbarTools, QStringLiteral("Crosshair Cursor"),
                           QStringLiteral("Show or Hide the Crosshair Cursor"));
    btnToolDataPanel = Toggle(tbarTools, QStringLiteral("Data Panel"),
                              QStringLiteral("Show or Hide the Data Panel"));
    btnToolMagnify = Toggle(tbarTools, QStringLiteral("Magnifier"),
                            QStringLiteral("Show or Hide the Magnifier"));
    btnBackTestStart =
        Command(tbarTools, QStringLiteral("Back Test"), QStringLiteral("Start Back Testing"));
    btnBackTestStep = Command(tbarTools, QStringLiteral("Step"), QStringLiteral("Step Forward"));
    btnBackTestPlay = Command(tbarTools, QStringLiteral("Replay"), QStringLiteral("Replay"));
    btnBackTestPlay->setIcon(owner->style()->standardIcon(QStyle::SP_MediaPlay));
    btnBackTestStop =
        Command(tbarTools, QStringLiteral("Stop"), QStringLiteral("Stop Back Testing"));
    for (QAction* needsBars :
         {btnToolTrendLine, btnToolCursor, btnToolDataPanel, btnToolMagnify, btnBackTestStart,
          btnBackTestStep, btnBackTestPlay, btnBackTestStop}) {
        needsBars->setEnabled(false);
    }
}
