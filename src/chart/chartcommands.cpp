#include "chart/chartcommands.h"

#include <QAction>
#include <QComboBox>
#include <QStyle>

#include "chart/commandparts.h"
#include "widgets/colorbox.h"
#include "widgets/commandbar.h"
#include "widgets/rangespinbox.h"

using namespace CommandParts;

namespace {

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

TQVChartCommands TQVChartCommands::Create(QWidget* owner) {
    TQVChartCommands commands;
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
