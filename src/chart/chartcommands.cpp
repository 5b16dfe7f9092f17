/*
 * Builds a chart window's "Chart Tools" command bar, with that text as name and caption, owned by
 * the given widget.
 */
#include "chart/chartcommands.h"

#include <QString>
#include <QWidget>

#include "widgets/commandbar.h"

TQVChartCommands TQVChartCommands::Create(QWidget* owner) {
    TQVChartCommands commands;
    commands.tbarTools =
        new TQVCommandBar(QStringLiteral("Chart Tools"), QStringLiteral("Chart Tools"), owner);
    return commands;
}
