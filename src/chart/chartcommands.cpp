#include "chart/chartcommands.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QWidgetAction>

#include "widgets/commandbar.h"
#include "widgets/ribbongroup.h"

namespace {

QAction* Command(TQVCommandBar* bar, const QString& caption, const QString& hint = {}) {
    auto* action = new QAction(caption, bar);
    if (!hint.isEmpty()) {
        action->setToolTip(hint);
    }
    bar->Add(action);
    return action;
}

void Editor(TQVCommandBar* bar, const QString& caption, QWidget* editor, const QString& hint = {}) {
    bar->Add(RibbonItem::Editor(bar, caption, editor, hint));
}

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
    c.cbSecurity = new QComboBox;
    c.cbSecurity->setEditable(true);
    c.cbSecurity->setInsertPolicy(QComboBox::NoInsert);
    c.cbSecurity->setMinimumWidth(110);
    Editor(c.tbarData, QStringLiteral("Symbol:"), c.cbSecurity,
           QStringLiteral("Select or Enter the Symbol of a Security to Display in this Chart"));

    c.btnDataSource = Command(c.tbarData, QStringLiteral("Data Source"));
    auto* menu = new QMenu(owner);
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

    c.btnDataRefresh = Command(c.tbarData, QStringLiteral("Reload"),
                               QStringLiteral("Reload the Data for this Chart"));
    c.btnClose = Command(c.tbarData, QStringLiteral("Close"), QStringLiteral("Close this Chart"));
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
    c.btnIntervalDefault = Command(c.tbarInterval, QStringLiteral("Default Interval"));
    c.btnIntervalDefault->setCheckable(true);
    c.btnIntervalNew = Command(
        c.tbarInterval, QString(),
        QStringLiteral("Open a new chart of the current symbol when selecting a new interval"));
    c.btnIntervalNew->setCheckable(true);
    for (int interval = qviMin1; interval <= qviMin300; ++interval) {
        addInterval(static_cast<TQVInterval>(interval));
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
    // Empty until bars arrive: the earliest date stands for "no date" and shows blank.
    c.editDate = new QDateTimeEdit;
    c.editDate->setSpecialValueText(QStringLiteral(" "));
    c.editDate->setDateTime(c.editDate->minimumDateTime());
    c.editDate->setEnabled(false);
    Editor(c.tbarScroll, QStringLiteral("Date:"), c.editDate);
    c.scrollDate = DisabledScrollBar(0, 0, 0);
    Editor(c.tbarScroll, {}, c.scrollDate);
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
    AddViewBars(commands, owner);
    return commands;
}
