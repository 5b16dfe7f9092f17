/*
 * Combines a line edit, a drop button and a frameless tool-tip window that holds a tree view over
 * a TQVSymbolListModel. Edited text becomes the filter passed to ShowPopup, which filters the
 * model, highlights the row of the code in the box, then places and shows the popup. Arrow and
 * page keys reach MoveHighlight through the event filter on the edit. Enter goes through TakeText
 * and a click through TakeRow; on a chosen entry both hide the popup, set the text and emit
 * Chosen. The popup never takes focus, so the edit keeps receiving keys while the list is open.
 */
#include "widgets/symbolpicker.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// kPopupWidth is the popup's minimum width in pixels; kPopupRows caps the rows shown before
// scrolling and sets the page step to kPopupRows - 1, which is 15 rows.
constexpr int kPopupWidth = 420;
constexpr int kPopupRows = 16;

}  // namespace

TQVSymbolPicker::TQVSymbolPicker(QWidget* parent)
    : QWidget(parent),
      edit_(new QLineEdit(this)),
      dropButton_(new QToolButton(this)),
      popup_(new QWidget(this, Qt::ToolTip | Qt::FramelessWindowHint)),
      view_(new QTreeView(popup_)),
      model_(new TQVSymbolListModel(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit_);
    layout->addWidget(dropButton_);
    setFocusProxy(edit_);
    // Filtering the edit's events lets the picker handle arrow, Enter and Escape before QLineEdit
    // does.
    edit_->installEventFilter(this);
    dropButton_->setArrowType(Qt::DownArrow);
    // With NoFocus, clicking the button does not take focus from the edit; a focus change would
    // send FocusOut and hide the popup.
    dropButton_->setFocusPolicy(Qt::NoFocus);
    dropButton_->setToolTip(QStringLiteral("Show the List"));

    popup_->setAttribute(Qt::WA_ShowWithoutActivating);
    popup_->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    auto* popupLayout = new QVBoxLayout(popup_);
    popupLayout->setContentsMargins(0, 0, 0, 0);
    popupLayout->addWidget(view_);
    view_->setModel(model_);
    view_->setRootIsDecorated(false);
    view_->setUniformRowHeights(true);
    view_->setFocusPolicy(Qt::NoFocus);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setAllColumnsShowFocus(true);
    view_->header()->setStretchLastSection(true);
    view_->setColumnWidth(0, 110);

    connect(edit_, &QLineEdit::textEdited, this, &TQVSymbolPicker::TextEdited);
    connect(dropButton_, &QToolButton::clicked, this, [this] {
        if (IsPopupShown()) {
            HidePopup();
        } else {
            ShowPopup();
            // Focus returns to the edit so typing goes on narrowing the list that was just opened.
            edit_->setFocus();
        }
    });
    connect(view_, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { TakeRow(index.row()); });
    // Headings span the row; they are set again whenever the rows change.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        for (int row = 0; row < model_->rowCount(); ++row) {
            view_->setFirstColumnSpanned(row, {}, model_->IsHeading(row));
        }
    });
}

TQVSymbolPicker::~TQVSymbolPicker() = default;

void TQVSymbolPicker::SetEntries(std::vector<TQVPickerEntry> entries) {
    HidePopup();
    model_->SetEntries(std::move(entries));
}

QString TQVSymbolPicker::Text() const {
    return edit_->text();
}

void TQVSymbolPicker::SetText(const QString& text) {
    // setText does not emit textEdited, so neither the popup nor Chosen is triggered.
    edit_->setText(text);
}

bool TQVSymbolPicker::IsPopupShown() const {
    return popup_->isVisible();
}

void TQVSymbolPicker::ShowPopup(const QString& filter) {
    model_->SetFilter(filter);
    // The filter is stored even when the list then stays hidden; typing a text that matches
    // nothing closes the list.
    if (!isEnabled() || model_->rowCount() == 0) {
        HidePopup();
        return;
    }
    // Only an exact, visible code in the box is highlighted; otherwise no row is current.
    const int current = model_->RowOfCode(edit_->text());
    view_->setCurrentIndex(current >= 0 ? model_->index(current, 0) : QModelIndex());
    PlacePopup();
    popup_->show();
    popup_->raise();
    if (current >= 0) {
        view_->scrollTo(model_->index(current, 0));
    }
}

void TQVSymbolPicker::HidePopup() {
    popup_->hide();
}

void TQVSymbolPicker::PlacePopup() {
    // The height of each row is the larger of the view's hint for row 0 and the font height plus
    // 4. Example: 300 rows at 20 px under a 24 px header give 16 * 20 + 24 + 4 = 348 px.
    const int rowHeight = std::max(view_->sizeHintForRow(0), fontMetrics().height() + 4);
    const int rows = std::min(model_->rowCount(), kPopupRows);
    const int height = rows * rowHeight + view_->header()->sizeHint().height() + 4;
    const int width = std::max(kPopupWidth, this->width());
    QPoint place = mapToGlobal(QPoint(0, this->height()));
    if (const QScreen* screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        // When the popup would run past the bottom of the screen's available area, it opens above
        // the picker, ending at the picker's top edge.
        if (place.y() + height > available.bottom()) {
            place.setY(mapToGlobal(QPoint(0, 0)).y() - height);
        }
        place.setX(std::min(place.x(), available.right() - width));
    }
    popup_->setGeometry(QRect(place, QSize(width, height)));
}

void TQVSymbolPicker::TextEdited(const QString& text) {
    // Text of only spaces closes the list rather than showing every entry.
    if (text.trimmed().isEmpty()) {
        HidePopup();
        return;
    }
    ShowPopup(text);
}

// Moves by steps entry rows, skipping headings and stopping at either end. With no current row, +1
// lands on the first entry, while -1 finds nothing and leaves the view unchanged.
void TQVSymbolPicker::MoveHighlight(int steps) {
    const int rows = model_->rowCount();
    if (rows == 0) {
        return;
    }
    int row = view_->currentIndex().isValid() ? view_->currentIndex().row() : -1;
    const int direction = steps > 0 ? 1 : -1;
    // moved advances by direction until it equals steps or the next entry would fall outside the
    // rows.
    for (int moved = 0; moved != steps;) {
        int next = row + direction;
        while (next >= 0 && next < rows && model_->IsHeading(next)) {
            next += direction;
        }
        if (next < 0 || next >= rows) {
            break;
        }
        row = next;
        moved += direction;
    }
    if (row >= 0) {
        view_->setCurrentIndex(model_->index(row, 0));
        view_->scrollTo(view_->currentIndex());
    }
}

void TQVSymbolPicker::TakeRow(int row) {
    const TQVPickerEntry* entry = model_->EntryAt(row);
    if (!entry) {
        return;
    }
    const QString code = entry->Code;
    HidePopup();
    // The text is set before Chosen is emitted, so slots that read Text() see the chosen code.
    edit_->setText(code);
    emit Chosen(code);
}

void TQVSymbolPicker::TakeText() {
    // A highlighted row in the open list wins over the typed text.
    if (IsPopupShown() && view_->currentIndex().isValid()) {
        TakeRow(view_->currentIndex().row());
        return;
    }
    HidePopup();
    const QString text = edit_->text().trimmed();
    // Example: "eurusd" with a single entry "EURUSD" becomes "EURUSD"; unknown text is kept
    // trimmed, as typed.
    const TQVPickerEntry* entry = model_->FindCode(text);
    const QString code = entry ? entry->Code : text;
    edit_->setText(code);
    if (!code.isEmpty()) {
        emit Chosen(code);
    }
}

bool TQVSymbolPicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edit_) {
        return QWidget::eventFilter(watched, event);
    }
    // A focus loss while the mouse is over the popup keeps it open, so a click on the list still
    // reaches TakeRow.
    if (event->type() == QEvent::FocusOut && !popup_->underMouse()) {
        HidePopup();
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
            case Qt::Key_Down:
            case Qt::Key_Up:
            case Qt::Key_PageDown:
            case Qt::Key_PageUp: {
                if (!IsPopupShown()) {
                    // When the box already holds a known code, the whole list opens with that code
                    // highlighted; otherwise the text narrows the list.
                    ShowPopup(model_->FindCode(edit_->text()) ? QString() : edit_->text());
                }
                const bool page = key->key() == Qt::Key_PageDown || key->key() == Qt::Key_PageUp;
                const bool down = key->key() == Qt::Key_Down || key->key() == Qt::Key_PageDown;
                MoveHighlight((page ? kPopupRows - 1 : 1) * (down ? 1 : -1));
                // Returning true consumes the key, so the edit's cursor does not move.
                return true;
            }
            case Qt::Key_Return:
            case Qt::Key_Enter:
                TakeText();
                return true;
            case Qt::Key_Escape:
                if (IsPopupShown()) {
                    HidePopup();
                    return true;
                }
                // When the list is closed, Escape passes on to the edit's normal handling.
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TQVSymbolPicker::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        HidePopup();
    }
    QWidget::changeEvent(event);
}
