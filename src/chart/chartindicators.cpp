// The indicators of a chart window: building a record from a definition, adding and changing
// indicators, the indicator list and its selection, the editor groups shown for the selected
// kind, clicks on box labels and overlay lines, and the window's quick links.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include "chart/indicatorkinds.h"
#include "chart/qvchart.h"
#include "chart/toolscontroller.h"
#include "chart/trendlinecontroller.h"
#include "plot/qvannotation.h"
#include "plot/qvcandleseries.h"
#include "plot/qvfunctionseries.h"
#include "plot/qvplot.h"
#include "widgets/colorbox.h"
#include "widgets/commandbar.h"
#include "widgets/rangespinbox.h"
#include "widgets/ribbon.h"

namespace {

// Name of the group of editors every kind shares; it is shown while the indicator list has
// entries.
const QString kGroupIndicator = QStringLiteral("Indicator");
// The frame groups of the other editors that selecting an indicator puts away.
const QStringList kOtherEditGroups = {QStringLiteral("Trend Line"),
                                      QStringLiteral("Crosshair Cursor"),
                                      QStringLiteral("Magnifier"), QStringLiteral("Price Chart")};

// The series' title once the record has a series, else the record's own title. The list is filled
// with these titles, and SelectEntryTitled searches them.
QString LineTitle(const TQVIndic& record) {
    return record.Series() != nullptr ? record.Series()->Title() : record.Title();
}

}  // namespace

// The box is added to the model's list, and the returned reference points into that list. The
// record is built from def, its line draws from the candles, and clicks on its label go to
// BoxLabelClicked.
TQVIndicBox& TfrmChart::AddBoxRecord(TQVIndicator& def) {
    TQVIndicBox& box = model_.Boxes().Add();
    box.SetChart(chartQV_);
    box.SetMenu(cmd_.popupIndicators);
    box.Build(def);
    if (TQVFunctionSeries* line = box.Series()) {
        line->SetSource(series_.candle);
    }
    connect(&box, &TQVIndicBox::LabelClick, this, &TfrmChart::BoxLabelClicked);
    return box;
}

// The overlay's line shares the candle series' axes, so it draws in the price pane's scale.
TQVIndic& TfrmChart::AddOverlayRecord(TQVIndicator& def) {
    TQVIndic& overlay = model_.Overlays().Add();
    overlay.SetChart(chartQV_);
    overlay.Build(def);
    if (TQVFunctionSeries* line = overlay.Series()) {
        line->SetHorizontalAxis(series_.candle->HorizontalAxis());
        line->SetVerticalAxis(series_.candle->VerticalAxis());
        // A click on the line (or on a companion that carries its title, the Bollinger lower
        // band) selects the overlay.
        QList<TQVSeries*> clickable = {line};
        const TQVIndicatorKind& kind = overlay.Kind();
        for (TQVCompanion which : kind.Companions()) {
            TQVSeries* companion = line->Companion(which);
            // Only companions that follow the main line are made clickable; other companions
            // ignore clicks.
            if (companion != nullptr && kind.FollowsMainLine(which)) {
                clickable.append(companion);
            }
        }
        for (TQVSeries* drawn : clickable) {
            drawn->SetHoverCursor(Qt::PointingHandCursor);
            // drawn is captured so OverlayLineClicked can select the list entry by that series'
            // title.
            connect(drawn, &TQVSeries::Clicked, this,
                    [this, drawn](Qt::MouseButton button, QPoint) {
                        if (button == Qt::LeftButton) {
                            OverlayLineClicked(drawn);
                        }
                    });
        }
        line->SetSource(series_.candle);
    }
    return overlay;
}

// With no boxes left, none is hidden, so the button is reset to "Hide All" to match how
// ToggleAllBoxes reads its text. The rebuild with 0 ends with no selection, because the list is
// empty.
void TfrmChart::ClearIndicators() {
    model_.Boxes().Clear();
    model_.Overlays().Clear();
    definitions_.Clear();
    changeTarget_ = -1;
    cmd_.btnVisAllIndics->setText(QStringLiteral("Hide All"));
    cmd_.btnVisAllIndics->setToolTip(
        QStringLiteral("Hide All Indicator Boxes and Show Only the Price Chart"));
    RebuildIndicatorList(0);
}

void TfrmChart::BoxLabelClicked(TQVIndicBox* box) {
    // Stores the target even when no menu can pop up; a box that is not in the list gives -1,
    // which ChangeIndicator rejects.
    changeTarget_ = model_.Boxes().IndexOf(box);
    if (changeTarget_ < 0 || !box->Menu() || !box->Label()) {
        return;
    }
    const QPoint point = TQVChartPanes::LabelMenuPoint(box->Label()->Rect(), chartQV_->height());
    box->Menu()->popup(chartQV_->mapToGlobal(point));
}

void TfrmChart::ConnectIndicatorCommands() {
    // kindEditors_ must exist before the list's index signal is connected, because SelectIndicator
    // reads its groups. Each menu action's data carries a kind code.
    kindEditors_ = new TQVKindEditorBars(*this, this);
    connect(cmd_.subIndicatorAdd->menu(), &QMenu::triggered, this,
            [this](QAction* item) { AddIndicator(item->data().toInt()); });
    connect(cmd_.popupIndicators, &QMenu::triggered, this,
            [this](QAction* item) { ChangeIndicator(item->data().toInt()); });
    connect(cmd_.cbIndics, &QComboBox::currentIndexChanged, this, &TfrmChart::SelectIndicator);
    ConnectKindEditors();
}

void TfrmChart::AddIndicator(int code) {
    const TQVIndicatorKind* kind = TQVIndicatorKinds::Find(code);
    if (kind == nullptr || !kind->Draws()) {
        return;
    }
    // The limit counts overlays and boxes together.
    if (model_.Overlays().Count() + model_.Boxes().Count() >= kMaxChartIndicators) {
        env_.Boxes().Show(MessageKind::Information,
                          QStringLiteral("A chart draws at most %1 indicators: remove one to add "
                                         "another.")
                              .arg(kMaxChartIndicators),
                          MessageButtons::Ok);
        return;
    }
    // The definition is added to definitions_ before a record is built from it.
    TQVIndicator& def = definitions_.Add();
    def.Active = true;
    SetKindDefaults(def, code);
    if (kind->Pane() == TQVIndicatorPane::Overlay) {
        AddOverlayRecord(def);
        view_->FitPricePane();
        // Overlay entries come first in the list, so a new overlay is the last overlay entry. A
        // new box is the very last entry; for example, with 2 overlays and 3 boxes after the add,
        // it is entry 4.
        RebuildIndicatorList(model_.Overlays().Count() - 1);
    } else {
        AddBoxRecord(def);
        view_->LayoutPanes();
        view_->UpdateView();
        RebuildIndicatorList(model_.Overlays().Count() + model_.Boxes().Count() - 1);
    }
    host_.Ribbon().ActivateTab(QStringLiteral("Edit"));
}

// Replaces the function of the box at changeTarget_ with a kind that draws in a box. The box keeps
// its definition, which is reset to the new kind's defaults.
void TfrmChart::ChangeIndicator(int code) {
    const TQVIndicatorKind* kind = TQVIndicatorKinds::Find(code);
    if (changeTarget_ < 0 || changeTarget_ >= model_.Boxes().Count() || kind == nullptr ||
        !kind->Draws() || kind->Pane() != TQVIndicatorPane::Box) {
        return;
    }
    TQVIndicBox& box = model_.Boxes().Item(changeTarget_);
    TQVFunctionSeries* line = box.Series();
    TQVIndicator* def = box.Indicator();
    if (line == nullptr || def == nullptr) {
        return;
    }
    // The old function goes with its companion lines; the new one starts with fresh ones. The
    // line keeps its width.
    line->RemoveFunction();
    SetKindDefaults(*def, code);
    TQVIndicator settings = *def;
    // The drawn settings come from the reset definition, with the old line width kept.
    settings.Width = box.Settings().Width;
    box.ApplySettings(settings);
    line->SetSource(series_.candle);
    // Recomputes and repaints at once, so the box shows the new function before the panes are
    // refitted.
    line->RecomputeNow();
    chartQV_->Repaint();
    view_->UpdateView();
    view_->FitBoxPanes();
    host_.Ribbon().ActivateTab(QStringLiteral("Edit"));
    // The box's list entry sits after every overlay; for example, with 2 overlays, box 1 is entry
    // 3.
    RebuildIndicatorList(model_.Overlays().Count() + changeTarget_);
}

void TfrmChart::RebuildIndicatorList(int index) {
    QComboBox* list = cmd_.cbIndics;
    {
        // Signals are blocked while the list is cleared and refilled, so SelectIndicator does not
        // run for each index in between. It runs once at the end instead.
        const QSignalBlocker blocker(list);
        list->clear();
        for (int i = 0; i < model_.Overlays().Count(); ++i) {
            list->addItem(LineTitle(model_.Overlays().Item(i)));
        }
        for (int i = 0; i < model_.Boxes().Count(); ++i) {
            list->addItem(LineTitle(model_.Boxes().Item(i)));
        }
        // An out-of-range index gives no selection, for example 0 on an empty list.
        list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
    }
    ShowIndicatorGroup(kGroupIndicator, list->count() > 0);
    SelectIndicator();
}

// selectedIsOverlay_ picks the list, and selectedIndex_ is range-checked against it. This yields
// null for -1 or for an index left behind by a deletion.
TQVIndic* TfrmChart::SelectedRecord() const {
    if (selectedIsOverlay_) {
        return selectedIndex_ >= 0 && selectedIndex_ < model_.Overlays().Count()
                   ? &model_.Overlays().Item(selectedIndex_)
                   : nullptr;
    }
    return selectedIndex_ >= 0 && selectedIndex_ < model_.Boxes().Count()
               ? &model_.Boxes().Item(selectedIndex_)
               : nullptr;
}

TQVIndic* TfrmChart::SelectedRecord(const TQVIndicatorKind& kind) const {
    TQVIndic* record = SelectedRecord();
    // Kinds are compared by address, as single shared objects.
    return record != nullptr && &record->Kind() == &kind ? record : nullptr;
}

int TfrmChart::SelectedEntry() const {
    if (SelectedRecord() == nullptr) {
        return -1;
    }
    // The reverse of SelectIndicator's mapping from list entry to record.
    return selectedIsOverlay_ ? selectedIndex_ : model_.Overlays().Count() + selectedIndex_;
}

void TfrmChart::SelectIndicator() {
    const int entry = cmd_.cbIndics->currentIndex();
    // selectedIsOverlay_ is left as it was; a selectedIndex_ of -1 is enough to make
    // SelectedRecord return null.
    if (entry < 0) {
        // Nothing is selected: the editors of a record that is gone go away.
        selectedIndex_ = -1;
        for (const QString& group : kindEditors_->Groups()) {
            ShowIndicatorGroup(group, false);
        }
        return;
    }
    // Entries below the overlay count are overlays; the rest are boxes. For example, with 2
    // overlays, entry 1 is overlay 1 and entry 3 is box 1.
    selectedIsOverlay_ = entry < model_.Overlays().Count();
    selectedIndex_ = selectedIsOverlay_ ? entry : entry - model_.Overlays().Count();
    TQVIndic* record = SelectedRecord();
    TQVFunctionSeries* line = record != nullptr ? record->Series() : nullptr;
    // A record without a series leaves the editors as they were.
    if (line == nullptr) {
        return;
    }
    const TQVIndicator& settings = record->Settings();
    cmd_.btnVisIndic->setChecked(record->Visible());
    cmd_.cbColorIndic->SetColor(ToQColor(settings.Color));
    cmd_.spinWidthIndic->ShowValue(settings.Width);

    if (host_.ActiveChart() == this) {
        for (const QString& group : kOtherEditGroups) {
            host_.Bars().SetShown(group, false);
        }
    }
    const TQVIndicatorKind& kind = record->Kind();
    // Only the selected kind's own editor group is shown; every other kind's group is hidden.
    for (const QString& group : kindEditors_->Groups()) {
        ShowIndicatorGroup(group, group == kind.EditorGroup());
    }
    kindEditors_->Show(settings);
    const QString periodCaption = kind.SharedPeriodCaption();
    cmd_.itemPeriodIndic->setVisible(!periodCaption.isEmpty());
    // The label keeps a caption even while its item is hidden.
    cmd_.lblPeriodIndic->setText(periodCaption.isEmpty() ? QStringLiteral("Period:")
                                                         : periodCaption);
    if (!periodCaption.isEmpty()) {
        cmd_.spinPeriodIndic->ShowValue(settings.Period);
    }
    // Visibility-dependent state is applied last, over what the lines above set.
    UpdateIndicatorEditors();
}

void TfrmChart::UpdateIndicatorEditors() {
    const TQVIndic* record = SelectedRecord();
    if (record == nullptr) {
        return;
    }
    // Every editor except the visibility button is enabled only while the indicator is visible.
    // Kinds whose editors follow visibility also hide their whole group.
    const bool visible = record->Visible();
    const TQVIndicatorKind& kind = record->Kind();
    if (!kind.EditorGroup().isEmpty() && kind.EditorsFollowVisibility()) {
        ShowIndicatorGroup(kind.EditorGroup(), visible);
    }
    QAction* button = cmd_.btnVisIndic;
    button->setChecked(visible);
    button->setText(visible ? QStringLiteral("Hide") : QStringLiteral("Show"));
    button->setToolTip(visible ? QStringLiteral("Hide this Indicator")
                               : QStringLiteral("Show this Indicator"));
    cmd_.cbColorIndic->setEnabled(visible);
    cmd_.spinWidthIndic->setEnabled(visible);
    cmd_.spinPeriodIndic->setEnabled(visible);
    cmd_.btnRemoveIndic->setEnabled(visible);
}

bool TfrmChart::SelectEntryTitled(const QString& title) {
    // Takes the first entry with exactly that title, so among duplicate titles the earliest one
    // wins.
    const int entry = cmd_.cbIndics->findText(title, Qt::MatchExactly);
    if (entry < 0) {
        return false;
    }
    if (entry == cmd_.cbIndics->currentIndex()) {
        // Setting the index the list already has emits no signal, so the selection is refreshed
        // directly.
        SelectIndicator();
    } else {
        cmd_.cbIndics->setCurrentIndex(entry);
    }
    return true;
}

void TfrmChart::OverlayLineClicked(const TQVSeries* line) {
    SelectEntryTitled(line->Title());
    ActivateFrameTab(QStringLiteral("Edit"));
    // Records whether the click ended on an overlay entry. When no entry had the title, the
    // selection and this flag keep their previous kind.
    overlayClicked_ = selectedIsOverlay_;
}

void TfrmChart::ShowIndicatorGroup(const QString& name, bool shown) {
    // The shown state is remembered for each chart, so RestoreIndicatorGroups can reapply it. Only
    // the active chart pushes it to the frame's shared bars.
    indicatorGroups_.insert(name, shown);
    if (host_.ActiveChart() == this) {
        host_.Bars().SetShown(name, shown);
    }
}

void TfrmChart::RestoreIndicatorGroups() {
    TQVBarManager& bars = host_.Bars();
    for (const QString& group : QStringList{kGroupIndicator} + kindEditors_->Groups()) {
        // A group this chart never recorded stays hidden.
        bars.SetShown(group, indicatorGroups_.value(group, false));
    }
}

// The window's links in the frame's quick-access bar: the "Indicators" sub-menu and
// "Trend Line".
void TfrmChart::AddQuickLinks() {
    QToolBar* quick = host_.Ribbon().QuickAccess();
    for (QAction* link : {cmd_.subIndicatorAdd, tools_->TrendLines().Commands().btnToolTrendLine}) {
        // quickLinks_ keeps a link from being added twice.
        if (quickLinks_.contains(link)) {
            continue;
        }
        quick->addAction(link);
        auto* button = qobject_cast<QToolButton*>(quick->widgetForAction(link));
        // A link with a menu opens that menu on the first click.
        if (button && link->menu()) {
            button->setPopupMode(QToolButton::InstantPopup);
        }
        quickLinks_.append(link);
    }
}

void TfrmChart::RemoveQuickLinks() {
    QToolBar* quick = host_.Ribbon().QuickAccess();
    for (const QPointer<QAction>& link : std::as_const(quickLinks_)) {
        // A link whose action has been deleted since it was added is skipped.
        if (link) {
            quick->removeAction(link);
        }
    }
    quickLinks_.clear();
}
