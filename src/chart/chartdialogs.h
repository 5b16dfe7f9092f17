#pragma once

#include <QString>

#include <optional>

class QDialog;
class QWidget;

// The modal dialogs a chart window opens beyond message boxes: the input box, the file name
// asked for when saving, and its own dialogs. The real ones are installed until a test replaces
// them, so tests answer dialogs at once.
class TQVChartDialogs {
  public:
    virtual ~TQVChartDialogs() = default;

    // Asks for a line of text, prefilled with text; nothing when cancelled.
    virtual std::optional<QString> InputText(QWidget* parent, const QString& title,
                                             const QString& prompt, const QString& text) = 0;
    // Asks where to save a file; an empty text when cancelled.
    virtual QString SaveFileName(QWidget* parent, const QString& caption, const QString& path,
                                 const QString& filter) = 0;
    // Runs dialog modally and returns its result code.
    virtual int Exec(QDialog& dialog) = 0;

    // The installed dialogs; nullptr puts the real ones back. The caller keeps ownership.
    static TQVChartDialogs& Get();
    static void Install(TQVChartDialogs* dialogs);
};
