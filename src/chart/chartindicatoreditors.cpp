// The editors of a chart window's selected indicator: colour, width, period, hiding, removing
// and hiding all boxes, and what the editors of each kind act on. The editors change the
// settings the record draws with (what a saved template holds); only the period editor every
// kind shares and the two cycles lists also write into the indicator's definition.

#include <QAction>

#include "chart/indicatorkinds.h"
#include "chart/qvchart.h"
#include "chart/rangeeditor.h"
#include "plot/qvfunctionseries.h"
#include "widgets/colorbox.h"
#include "widgets/commandbar.h"
#include "widgets/rangespinbox.h"

void TfrmChart::ConnectKindEditors() {
    // Every kind.
    connect(cmd_.cbColorIndic, &TQVColorBox::ColorChosen, this, [this](const QColor& color) {
        EditMainPen([&color](TQVPen& pen) { pen.Color = color; });
    });
    // Each range editor gets a getter and a setter. The getter reads the selected record's value,
    // or 0 when nothing usable is selected. The setter writes a value the user entered.
    ConnectRangeEditor(
        this, cmd_.spinWidthIndic,
        [this] {
            const TQVIndic* record = SelectedRecord();
            // The width getter needs a series, as EditMainPen does, because EditMainPen ignores a
            // record that has no series.
            return record != nullptr && record->Series() != nullptr ? record->Settings().Width : 0;
        },
        [this](int width) { EditMainPen([width](TQVPen& pen) { pen.Width = width; }); });
    ConnectRangeEditor(
        this, cmd_.spinPeriodIndic,
        [this] {
            const TQVIndic* record = SelectedRecord();
            return record != nullptr ? record->Settings().Period : 0;
        },
        [this](int period) { SetPeriodIndic(period); });
    connect(cmd_.btnVisIndic, &QAction::triggered, this, &TfrmChart::ToggleSelectedVisible);
    connect(cmd_.btnRemoveIndic, &QAction::triggered, this, &TfrmChart::RemoveSelected);
    connect(cmd_.btnVisAllIndics, &QAction::triggered, this, &TfrmChart::ToggleAllBoxes);
}

// Builds a pen from the record's drawn colour and width and runs change on it. It then runs the
// same change on every companion pen whose kind says it follows the main line. For example, width
// 3 sets the main line and those companions to 3. Only the drawn pens are applied; the indicator's
// definition is untouched.
void TfrmChart::EditMainPen(const std::function<void(TQVPen&)>& change) {
    TQVIndic* record = SelectedRecord();
    if (record == nullptr || record->Series() == nullptr) {
        return;
    }
    TQVIndicator settings = record->Settings();
    // The pen's line style only carries the edit; only Color and Width are copied back into the
    // settings.
    TQVPen pen{ToQColor(settings.Color), settings.Width, Qt::SolidLine};
    change(pen);
    settings.Color = FromQColor(pen.Color);
    settings.Width = pen.Width;
    const TQVIndicatorKind& kind = record->Kind();
    // Companions that do not follow the main line keep their own pens.
    for (TQVCompanion which : kind.Companions()) {
        if (kind.FollowsMainLine(which)) {
            TQVPen companion = kind.CompanionPen(which, settings);
            change(companion);
            kind.SetCompanionPen(which, settings, companion);
        }
    }
    record->ApplyPens(settings);
}

// Returns null both when nothing is selected and when the selected record is of another kind, so a
// kind's editors act only on their own kind.
const TQVIndicator* TfrmChart::SelectedSettings(const TQVIndicatorKind& kind) const {
    const TQVIndic* record = SelectedRecord(kind);
    return record != nullptr ? &record->Settings() : nullptr;
}

// The change is applied to a copy of the drawn settings, which is then applied to the record. Any
// scope but Drawn also writes the change into the indicator's definition, when there is one.
void TfrmChart::Edit(const TQVIndicatorKind& kind, const Change& change, TQVEditScope scope) {
    TQVIndic* record = SelectedRecord(kind);
    if (record == nullptr) {
        return;
    }
    TQVIndicator settings = record->Settings();
    change(settings);
    record->ApplySettings(settings);
    if (scope != TQVEditScope::Drawn && record->Indicator() != nullptr) {
        change(*record->Indicator());
    }
    SettingsEdited(*record);
    // Only DefinitionAndView also updates the view and refits the box panes; SettingsEdited has
    // already refitted the selected record's own pane.
    if (scope == TQVEditScope::DefinitionAndView) {
        view_->UpdateView();
        view_->FitBoxPanes();
    }
}

// Works like a Drawn-scope Edit, but goes through ApplyPens and does not touch the list entry or
// refit any pane.
void TfrmChart::EditPens(const TQVIndicatorKind& kind, const Change& change) {
    if (TQVIndic* record = SelectedRecord(kind)) {
        TQVIndicator settings = record->Settings();
        change(settings);
        record->ApplyPens(settings);
    }
}

// The selected list entry takes the series' current title, or empty text when there is no series.
// Then the pane that holds the record is refitted.
void TfrmChart::SettingsEdited(TQVIndic& record) {
    if (const int entry = SelectedEntry(); entry >= 0) {
        cmd_.cbIndics->setItemText(entry, record.Series() ? record.Series()->Title() : QString());
    }
    if (selectedIsOverlay_) {
        view_->FitPricePane();
    } else {
        view_->FitBoxPanes();
    }
}

// Writes the period into both the drawn settings and the definition. It is ignored when the record
// has no definition or its kind has no shared period caption.
void TfrmChart::SetPeriodIndic(int value) {
    TQVIndic* record = SelectedRecord();
    if (record == nullptr || record->Indicator() == nullptr ||
        record->Kind().SharedPeriodCaption().isEmpty()) {
        return;  // a kind without this editor
    }
    TQVIndicator settings = record->Settings();
    settings.Period = value;
    record->ApplySettings(settings);
    record->Indicator()->Period = value;
    SettingsEdited(*record);
}

// Hiding an overlay only changes the price pane's fit. Hiding a box changes the pane layout, so
// the panes are laid out again. Finally the Show/Hide button and the enabled editors are brought
// up to date.
void TfrmChart::ToggleSelectedVisible() {
    TQVIndic* record = SelectedRecord();
    if (record == nullptr) {
        return;
    }
    record->SetVisible(!record->Visible());
    if (selectedIsOverlay_) {
        view_->FitPricePane();
    } else {
        view_->LayoutPanes();
        view_->UpdateView();
    }
    UpdateIndicatorEditors();
}

// Deletes selectedIndex_ from whichever list selectedIsOverlay_ names. The list is then rebuilt
// with its first entry selected, or no selection when the list is empty.
void TfrmChart::RemoveSelected() {
    if (SelectedRecord() == nullptr) {
        return;
    }
    if (selectedIsOverlay_) {
        model_.Overlays().Delete(selectedIndex_);
        view_->FitPricePane();
    } else {
        model_.Boxes().Delete(selectedIndex_);
        // changeTarget_ is a box index; after a deletion it could name another box or none.
        changeTarget_ = -1;
        view_->LayoutPanes();
        view_->UpdateView();
    }
    RebuildIndicatorList(0);
}

// The button's text decides the direction: "Show All" shows every box, and any other text hides
// them all. The text is then flipped, so the next click does the opposite.
void TfrmChart::ToggleAllBoxes() {
    if (model_.Boxes().Count() == 0) {
        return;
    }
    QAction* button = cmd_.btnVisAllIndics;
    const bool show = button->text() == QLatin1String("Show All");
    for (int i = 0; i < model_.Boxes().Count(); ++i) {
        model_.Boxes().Item(i).SetVisible(show);
    }
    // The editors depend on box visibility only while the selection is a box.
    if (!selectedIsOverlay_) {
        UpdateIndicatorEditors();
    }
    button->setText(show ? QStringLiteral("Hide All") : QStringLiteral("Show All"));
    button->setToolTip(
        show ? QStringLiteral("Hide All Indicator Boxes and Show Only the Price Chart")
             : QStringLiteral("Show All Hidden Indicator Boxes"));
    // The frame's bars are shared by all charts, so only the active chart changes them. The price
    // chart group is shown exactly when the boxes are hidden.
    if (host_.ActiveChart() == this) {
        host_.Bars().SetShown(QStringLiteral("Price Chart"), !show);
    }
    view_->LayoutPanes();
    view_->UpdateView();
}

// Flips the companion, lays the panes out again, and tells the kind editors the new state so their
// controls match.
void TfrmChart::ToggleCompanion(const TQVIndicatorKind& kind, TQVCompanion which) {
    TQVIndic* record = SelectedRecord(kind);
    if (record == nullptr) {
        return;
    }
    const bool shown = !record->CompanionShown(which);
    record->SetCompanionShown(which, shown);
    view_->LayoutPanes();
    view_->UpdateView();
    kindEditors_->ShowCompanion(kind, which, shown);
}
