#pragma once

#include <QString>
#include <QStringList>

class QAction;
class QComboBox;
class QWidget;
class TQVColorBox;
class TQVCommandBar;
class TQVRangeSpinBox;

// The items a chart's controllers put into their command bars.
namespace CommandParts {

// A button, owned by the bar.
QAction* Command(TQVCommandBar* bar, const QString& caption, const QString& hint = {});
// A button that stays down until it is pressed again.
QAction* Toggle(TQVCommandBar* bar, const QString& caption, const QString& hint = {});
// An editor with its caption before it (none when caption is empty).
void Editor(TQVCommandBar* bar, const QString& caption, QWidget* editor, const QString& hint = {});
// A width editor, 1 to 4 pixels, and a period editor, 1 to 200 bars.
TQVRangeSpinBox* WidthEditor();
TQVRangeSpinBox* PeriodEditor();
QComboBox* ListEditor(const QStringList& entries);
// A colour box under caption followed by its "Width:" editor: the pen of one line.
void PenEditors(TQVCommandBar* bar, const QString& caption, TQVColorBox*& color,
                TQVRangeSpinBox*& width);

}  // namespace CommandParts
