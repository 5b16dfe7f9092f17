#pragma once

#include <QString>
#include <QWidget>

#include <vector>

#include "widgets/symbollistmodel.h"

class QLineEdit;
class QToolButton;
class QTreeView;

// A text box for a code with a drop-down list of the known codes, grouped and searchable: typing
// narrows the list to the entries whose code or name contains the text (a trader with 2 000
// symbols types "EUR" and sees the matches), the arrow keys move through it, Enter or a click
// takes the highlighted entry. Enter without a highlighted entry takes the text: an exact code,
// or the one code equal to it when case is ignored, or the text as typed (the owner decides
// what an unknown code means); an empty box takes nothing. The button beside the box drops the
// whole list down.
//
// The list floats over other windows without taking the keyboard, so typing goes on in the box
// while it is open.
class TQVSymbolPicker : public QWidget {
    Q_OBJECT
  public:
    explicit TQVSymbolPicker(QWidget* parent = nullptr);
    ~TQVSymbolPicker() override;

    void SetEntries(std::vector<TQVPickerEntry> entries);
    void ClearEntries() { SetEntries({}); }
    int EntryCount() const { return model_->EntryCount(); }

    QString Text() const;
    // Shows text without reporting a choice.
    void SetText(const QString& text);

    bool IsPopupShown() const;
    // Drops the list down, narrowed by filter.
    void ShowPopup(const QString& filter = {});
    void HidePopup();

    QLineEdit* LineEdit() const { return edit_; }
    QTreeView* PopupView() const { return view_; }
    const TQVSymbolListModel& Model() const { return *model_; }

  signals:
    // The user took a code (from the list or by pressing Enter); the box shows it.
    void Chosen(const QString& code);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void TextEdited(const QString& text);
    void MoveHighlight(int steps);
    void TakeRow(int row);
    void TakeText();
    void PlacePopup();

    QLineEdit* edit_;
    QToolButton* dropButton_;
    QWidget* popup_;
    QTreeView* view_;
    TQVSymbolListModel* model_;
};
