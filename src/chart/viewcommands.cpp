// The "Zoom" and "Scroll" bars of a chart window.

#include <QDateTimeEdit>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include "chart/commandparts.h"
#include "chart/viewcontroller.h"
#include "widgets/commandbar.h"

using namespace CommandParts;

namespace {

// Each editor starts disabled; the view controller enables it once bars are shown.
QScrollBar* DisabledScrollBar(int minimum, int maximum, int position) {
    auto* bar = new QScrollBar(Qt::Horizontal);
    bar->setRange(minimum, maximum);
    bar->setValue(position);
    bar->setMinimumWidth(160);
    bar->setEnabled(false);
    return bar;
}

void AddViewBars(TQVViewCommands& c, QWidget* owner) {
    c.tbarZoom = new TQVCommandBar(QStringLiteral("Zoom"), QStringLiteral("Zoom"), owner);
    // Zoom runs from 3 bars, starting at 3. TakeHistory later sets the upper end from the
    // history's length.
    c.scrollPoints = DisabledScrollBar(3, 10000, 3);
    Editor(c.tbarZoom, QStringLiteral("Zoom"), c.scrollPoints);
    c.editPoints = new QLineEdit;
    // The validator allows a wider span than the zoom bar. PointsEntered rejects numbers outside
    // the bar's range.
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
    // Empty range until a history arrives.
    c.scrollDate = DisabledScrollBar(0, 0, 0);
    Editor(c.tbarScroll, {}, c.scrollDate);
}

}  // namespace

TQVViewCommands TQVViewCommands::Create(QWidget* owner) {
    TQVViewCommands commands;
    AddViewBars(commands, owner);
    return commands;
}
