// The "Chart Templates" bar of a chart window.

#include <QAction>
#include <QComboBox>

#include "chart/commandparts.h"
#include "chart/templatescontroller.h"
#include "widgets/commandbar.h"

using namespace CommandParts;

// The template combo and all four buttons start disabled.
TQVTemplateCommands TQVTemplateCommands::Create(QWidget* owner) {
    TQVTemplateCommands c;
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
    return c;
}
