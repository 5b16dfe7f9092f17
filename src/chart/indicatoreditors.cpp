// The editors of a chart window's selected indicator.

#include "chart/indicatoreditors.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QWidgetAction>

#include "chart/indicatorkinds.h"
#include "chart/indicatorscontroller.h"
#include "chart/qvchart.h"
#include "chart/rangeeditor.h"
#include "plot/qvfunctionseries.h"
#include "widgets/colorbox.h"
#include "widgets/commandbar.h"
#include "widgets/rangespinbox.h"

// kindEditors_ has this object as its QObject parent and is deleted with it. Connect runs here, so
// the commands of indicators_ must already exist.
TQVIndicatorEditors::TQVIndicatorEditors(TfrmChart& chart, TQVIndicatorsController& indicators,
                                         TQVChartHost& host)
    : chart_(chart),
      indicators_(indicators),
      host_(host),
      kindEditors_(new TQVKindEditorBars(*this, this)) {
    Connect();
}

TQVIndicatorEditors::~TQVIndicatorEditors() = default;

void TQVIndicatorEditors::Connect() {
    const TQVIndicatorCommands& cmd = indicators_.Commands();
    // Every kind.
    connect(cmd.cbColorIndic, &TQVColorBox::ColorChosen, this, [this](const QColor& color) {
        EditMainPen([&color](TQVPen& pen) { pen.Color = color; });
    });
    ConnectRangeEditor(
        this, cmd.spinWidthIndic,
        [this] {
            const TQVIndic* record = indicators_.SelectedRecord();
            return record != nullptr && record->Series() != nullptr ? record->Settings().Width : 0;
        },
        [this](int width) { EditMainPen([width](TQVPen& pen) { pen.Width = width; }); });
    ConnectRangeEditor(
        this, cmd.spinPeriodIndic,
        [this] {
            const TQVIndic* record = indicators_.SelectedRecord();
            return record != nullptr ? record->Settings().Period : 0;
        },
        [this](int period) { SetPeriodIndic(period); });
    connect(cmd.btnVisIndic, &QAction::triggered, this,
            &TQVIndicatorEditors::ToggleSelectedVisible);
    connect(cmd.btnVisAllIndics, &QAction::triggered, this, &TQVIndicatorEditors::ToggleAllBoxes);
}

void TQVIndicatorEditors::Show(const TQVIndic& record) {
    const TQVIndicatorCommands& cmd = indicators_.Commands();
    const TQVIndicator& settings = record.Settings();
    cmd.btnVisIndic->setChecked(record.Visible());
    cmd.cbColorIndic->SetColor(ToQColor(settings.Color));
    cmd.spinWidthIndic->ShowValue(settings.Width);

    const TQVIndicatorKind& kind = record.Kind();
    // Only the group equal to the record's kind's EditorGroup is shown. A kind whose group matches
    // none of them leaves every kind group hidden.
    for (const QString& group : kindEditors_->Groups()) {
        indicators_.ShowIndicatorGroup(group, group == kind.EditorGroup());
    }
    kindEditors_->Show(settings);
    const QString periodCaption = kind.SharedPeriodCaption();
    cmd.itemPeriodIndic->setVisible(!periodCaption.isEmpty());
    // Falls back to "Period:" when the kind has no shared period caption. The label still gets
    // this text even though the item is then hidden.
    cmd.lblPeriodIndic->setText(periodCaption.isEmpty() ? QStringLiteral("Period:")
                                                        : periodCaption);
    // The value is written only when the editor is shown, so a hidden period editor keeps its last
    // value.
    if (!periodCaption.isEmpty()) {
        cmd.spinPeriodIndic->ShowValue(settings.Period);
    }
    UpdateIndicatorEditors();
}

void TQVIndicatorEditors::UpdateIndicatorEditors() {
    const TQVIndic* record = indicators_.SelectedRecord();
    if (record == nullptr) {
        return;
    }
    const TQVIndicatorCommands& cmd = indicators_.Commands();
    const bool visible = record->Visible();
    const TQVIndicatorKind& kind = record->Kind();
    // Only kinds with an editor group that follows visibility hide that group while the record is
    // hidden.
    if (!kind.EditorGroup().isEmpty() && kind.EditorsFollowVisibility()) {
        indicators_.ShowIndicatorGroup(kind.EditorGroup(), visible);
    }
    QAction* button = cmd.btnVisIndic;
    button->setChecked(visible);
    button->setText(visible ? QStringLiteral("Hide") : QStringLiteral("Show"));
    button->setToolTip(visible ? QStringLiteral("Hide this Indicator")
                               : QStringLiteral("Show this Indicator"));
    // The pen, period and remove editors are disabled while the record is hidden. btnVisIndic
    // stays enabled so it can show the record again.
    cmd.cbColorIndic->setEnabled(visible);
    cmd.spinWidthIndic->setEnabled(visible);
    cmd.spinPeriodIndic->setEnabled(visible);
    cmd.btnRemoveIndic->setEnabled(visible);
}

void TQVIndicatorEditors::EditMainPen(const std::function<void(TQVPen&)>& change) {
    TQVIndic* record = indicators_.SelectedRecord();
    if (record == nullptr || record->Series() == nullptr) {
        return;
    }
    // Works on a copy of the settings. The pen's line style is not written back, so only colour
    // and width can change.
    TQVIndicator settings = record->Settings();
    TQVPen pen{ToQColor(settings.Color), settings.Width, Qt::SolidLine};
    change(pen);
    settings.Color = FromQColor(pen.Color);
    settings.Width = pen.Width;
    const TQVIndicatorKind& kind = record->Kind();
    // The same change runs on each companion that follows the main line. Choosing blue recolours
    // those companions blue, and a width of 3 sets them to 3 as well. Other companions keep their
    // pens.
    for (TQVCompanion which : kind.Companions()) {
        if (kind.FollowsMainLine(which)) {
            TQVPen companion = kind.CompanionPen(which, settings);
            change(companion);
            kind.SetCompanionPen(which, settings, companion);
        }
    }
    record->ApplyPens(settings);
}

const TQVIndicator* TQVIndicatorEditors::SelectedSettings(const TQVIndicatorKind& kind) const {
    const TQVIndic* record = indicators_.SelectedRecord(kind);
    return record != nullptr ? &record->Settings() : nullptr;
}

void TQVIndicatorEditors::Edit(const TQVIndicatorKind& kind, const Change& change,
                               TQVEditScope scope) {
    TQVIndic* record = indicators_.SelectedRecord(kind);
    if (record == nullptr) {
        return;
    }
    // change runs once on this copy and again below on the definition, so it should only assign
    // fields and not depend on how many times it runs.
    TQVIndicator settings = record->Settings();
    change(settings);
    record->ApplySettings(settings);
    // Drawn limits the edit to the drawn settings. Other scopes also write the definition when the
    // record has one.
    if (scope != TQVEditScope::Drawn && record->Indicator() != nullptr) {
        change(*record->Indicator());
    }
    SettingsEdited(*record);
    // DefinitionAndView also refreshes the view and fits the box panes after SettingsEdited has
    // fitted the record's pane.
    if (scope == TQVEditScope::DefinitionAndView) {
        chart_.View().UpdateView();
        chart_.View().FitBoxPanes();
    }
}

// Pens only: no refit and no list-entry update, since the values drawn do not change.
void TQVIndicatorEditors::EditPens(const TQVIndicatorKind& kind, const Change& change) {
    if (TQVIndic* record = indicators_.SelectedRecord(kind)) {
        TQVIndicator settings = record->Settings();
        change(settings);
        record->ApplyPens(settings);
    }
}

void TQVIndicatorEditors::SettingsEdited(TQVIndic& record) {
    // A negative entry means no list entry is selected, so the text is left alone. A record
    // without a series gets an empty entry text.
    if (const int entry = indicators_.SelectedEntry(); entry >= 0) {
        indicators_.Commands().cbIndics->setItemText(
            entry, record.Series() ? record.Series()->Title() : QString());
    }
    if (indicators_.SelectedIsOverlay()) {
        chart_.View().FitPricePane();
    } else {
        chart_.View().FitBoxPanes();
    }
}

void TQVIndicatorEditors::SetPeriodIndic(int value) {
    TQVIndic* record = indicators_.SelectedRecord();
    // Values from the spin box are dropped for kinds that have no shared period editor, or for
    // records without a definition.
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

void TQVIndicatorEditors::ToggleSelectedVisible() {
    TQVIndic* record = indicators_.SelectedRecord();
    if (record == nullptr) {
        return;
    }
    // An overlay shares the price pane and only refits it. A box changes the pane layout when
    // shown or hidden, so the panes are laid out again.
    record->SetVisible(!record->Visible());
    if (indicators_.SelectedIsOverlay()) {
        chart_.View().FitPricePane();
    } else {
        chart_.View().LayoutPanes();
        chart_.View().UpdateView();
    }
    UpdateIndicatorEditors();
}

void TQVIndicatorEditors::ToggleAllBoxes() {
    TQVIndicBoxes& boxes = chart_.Model().Boxes();
    if (boxes.Count() == 0) {
        return;
    }
    QAction* button = indicators_.Commands().btnVisAllIndics;
    // The current state is read from the button's caption. While it reads "Hide All", show is
    // false: every box is hidden and the caption becomes "Show All". The next click shows them all
    // again.
    const bool show = button->text() == QLatin1String("Show All");
    for (int i = 0; i < boxes.Count(); ++i) {
        boxes.Item(i).SetVisible(show);
    }
    // An overlay's editors do not depend on the boxes, so they are refreshed only when a box
    // record is selected.
    if (!indicators_.SelectedIsOverlay()) {
        UpdateIndicatorEditors();
    }
    button->setText(show ? QStringLiteral("Hide All") : QStringLiteral("Show All"));
    button->setToolTip(
        show ? QStringLiteral("Hide All Indicator Boxes and Show Only the Price Chart")
             : QStringLiteral("Show All Hidden Indicator Boxes"));
    // The host's "Price Chart" bar is touched only for the active chart. It is shown exactly while
    // the boxes are hidden.
    if (host_.ActiveChart() == &chart_) {
        host_.Bars().SetShown(QStringLiteral("Price Chart"), !show);
    }
    chart_.View().LayoutPanes();
    chart_.View().UpdateView();
}

void TQVIndicatorEditors::ToggleCompanion(const TQVIndicatorKind& kind, TQVCompanion which) {
    TQVIndic* record = indicators_.SelectedRecord(kind);
    if (record == nullptr) {
        return;
    }
    const bool shown = !record->CompanionShown(which);
    record->SetCompanionShown(which, shown);
    chart_.View().LayoutPanes();
    chart_.View().UpdateView();
    // The kind's editor bar is told the new state so its toggle matches the record.
    kindEditors_->ShowCompanion(kind, which, shown);
}
