// The indicators of a chart window: records, the indicator list and its selection, the menus,
// the quick links and the indicator groups.

#include "chart/indicatorscontroller.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include "chart/indicatoreditors.h"
#include "chart/indicatorkinds.h"
#include "chart/qvchart.h"
#include "chart/templatefields.h"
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

// The frame group holding the list and the shared editors; RebuildIndicatorList shows it only
// while the list has entries, and RestoreIndicatorGroups restores it along with the kinds' groups.
const QString kGroupIndicator = QStringLiteral("Indicator");
// The frame groups of the other editors that selecting an indicator puts away.
const QStringList kOtherEditGroups = {QStringLiteral("Trend Line"),
                                      QStringLiteral("Crosshair Cursor"),
                                      QStringLiteral("Magnifier"), QStringLiteral("Price Chart")};

// Uses the drawn line's title when there is a line, so list texts match the Title that
// OverlayLineClicked later searches for; a record without a series falls back to its own title.
QString LineTitle(const TQVIndic& record) {
    return record.Series() != nullptr ? record.Series()->Title() : record.Title();
}

}  // namespace

// Members are initialized in declaration order, so cmd_ exists before editors_ is made and before
// Connect wires its menus and list.
TQVIndicatorsController::TQVIndicatorsController(TfrmChart& chart, TQVChartHost& host,
                                                 TQVChartEnvironment& env)
    : chart_(chart),
      host_(host),
      env_(env),
      cmd_(TQVIndicatorCommands::Create(chart.Commands().tbarTools, &chart)),
      editors_(std::make_unique<TQVIndicatorEditors>(chart, *this, host)) {
    Connect();
}

TQVIndicatorsController::~TQVIndicatorsController() = default;

const TQVKindEditorBars& TQVIndicatorsController::KindEditors() const {
    return editors_->KindEditors();
}

// Each menu item's data is a kind's code, so one handler serves every kind in each menu.
void TQVIndicatorsController::Connect() {
    connect(cmd_.subIndicatorAdd->menu(), &QMenu::triggered, this,
            [this](QAction* item) { AddIndicator(item->data().toInt()); });
    // The change menu acts on changeTarget_, which BoxLabelClicked sets before it pops the menu
    // up.
    connect(cmd_.popupIndicators, &QMenu::triggered, this,
            [this](QAction* item) { ChangeIndicator(item->data().toInt()); });
    connect(cmd_.cbIndics, &QComboBox::currentIndexChanged, this,
            &TQVIndicatorsController::SelectIndicator);
    connect(cmd_.btnRemoveIndic, &QAction::triggered, this,
            &TQVIndicatorsController::RemoveSelected);
}

// The record is added to the model before Build, and the candle source is set only afterwards,
// once Series() can return the built line; without a line nothing is fed.
TQVIndicBox& TQVIndicatorsController::AddBoxRecord(TQVIndicator& def) {
    TQVIndicBox& box = chart_.Model().Boxes().Add();
    box.SetChart(&chart_.Chart());
    box.SetMenu(cmd_.popupIndicators);
    box.Build(def);
    if (TQVFunctionSeries* line = box.Series()) {
        line->SetSource(chart_.ChartSeries().candle);
    }
    // BoxLabelClicked receives the box pointer and looks up its current index, so the connection
    // stays correct when earlier boxes are deleted.
    connect(&box, &TQVIndicBox::LabelClick, this, &TQVIndicatorsController::BoxLabelClicked);
    return box;
}

// The overlay takes the candle series' own axes, so its values are drawn on the price scale.
TQVIndic& TQVIndicatorsController::AddOverlayRecord(TQVIndicator& def) {
    TQVIndic& overlay = chart_.Model().Overlays().Add();
    overlay.SetChart(&chart_.Chart());
    overlay.Build(def);
    if (TQVFunctionSeries* line = overlay.Series()) {
        TQVCandleSeries* candle = chart_.ChartSeries().candle;
        line->SetHorizontalAxis(candle->HorizontalAxis());
        line->SetVerticalAxis(candle->VerticalAxis());
        // A click on the line (or on a companion that carries its title, the Bollinger lower
        // band) selects the overlay.
        QList<TQVSeries*> clickable = {line};
        const TQVIndicatorKind& kind = overlay.Kind();
        for (TQVCompanion which : kind.Companions()) {
            TQVSeries* companion = line->Companion(which);
            if (companion != nullptr && kind.FollowsMainLine(which)) {
                clickable.append(companion);
            }
        }
        // Each captured series reports its own clicks; only the left button selects, and
        // OverlayLineClicked finds the entry by that series' title.
        for (TQVSeries* drawn : clickable) {
            drawn->SetHoverCursor(Qt::PointingHandCursor);
            connect(drawn, &TQVSeries::Clicked, this,
                    [this, drawn](Qt::MouseButton button, QPoint) {
                        if (button == Qt::LeftButton) {
                            OverlayLineClicked(drawn);
                        }
                    });
        }
        line->SetSource(candle);
    }
    return overlay;
}

// With the list emptied, RebuildIndicatorList(0) finds index 0 out of range and selects nothing,
// which makes SelectIndicator hide every kind group. changeTarget_ is reset because no box index
// survives.
void TQVIndicatorsController::Clear() {
    chart_.Model().Boxes().Clear();
    chart_.Model().Overlays().Clear();
    definitions_.Clear();
    changeTarget_ = -1;
    cmd_.btnVisAllIndics->setText(QStringLiteral("Hide All"));
    cmd_.btnVisAllIndics->setToolTip(
        QStringLiteral("Hide All Indicator Boxes and Show Only the Price Chart"));
    RebuildIndicatorList(0);
}

void TQVIndicatorsController::Draw(const TQVIndicators& definitions,
                                   const std::vector<bool>& hidden) {
    Clear();
    // The records are built from the controller's own copy, which lives until the next Clear, as
    // AddBoxRecord and AddOverlayRecord require.
    definitions_ = definitions;
    for (int i = 0; i < definitions_.Count(); ++i) {
        TQVIndicator& def = definitions_.Item(i);
        // A kind that draws nothing gets no record but still uses its hidden slot, so hidden[i]
        // always refers to definition i.
        const TQVIndicatorKind& kind = TQVIndicatorKinds::Of(def.Function);
        if (!kind.Draws()) {
            continue;
        }
        TQVIndic& record = kind.Pane() == TQVIndicatorPane::Overlay
                               ? AddOverlayRecord(def)
                               : static_cast<TQVIndic&>(AddBoxRecord(def));
        // A hidden vector shorter than the definitions leaves the rest visible; with hidden
        // {false, true} and three definitions, only the second starts hidden.
        if (static_cast<std::size_t>(i) < hidden.size() && hidden[static_cast<std::size_t>(i)]) {
            record.SetVisible(false);
        }
    }
}

void TQVIndicatorsController::BoxLabelClicked(TQVIndicBox* box) {
    changeTarget_ = chart_.Model().Boxes().IndexOf(box);
    // changeTarget_ is stored before the check, so a box not in the model leaves -1 and
    // ChangeIndicator then does nothing.
    if (changeTarget_ < 0 || !box->Menu() || !box->Label()) {
        return;
    }
    TQVPlot& plot = chart_.Chart();
    const QPoint point = TQVChartPanes::LabelMenuPoint(box->Label()->Rect(), plot.height());
    box->Menu()->popup(plot.mapToGlobal(point));
}

void TQVIndicatorsController::AddIndicator(int code) {
    // Find rather than Of, so an unknown code is ignored instead of adding an empty box.
    const TQVIndicatorKind* kind = TQVIndicatorKinds::Find(code);
    if (kind == nullptr || !kind->Draws()) {
        return;
    }
    TQVChartModel& model = chart_.Model();
    // The limit counts overlays and boxes together.
    if (model.Overlays().Count() + model.Boxes().Count() >= kMaxChartIndicators) {
        env_.Boxes().Show(MessageKind::Information,
                          QStringLiteral("A chart draws at most %1 indicators: remove one to add "
                                         "another.")
                              .arg(kMaxChartIndicators),
                          MessageButtons::Ok);
        return;
    }
    // The definition is appended before the record is built, because the record is built from this
    // stored entry.
    TQVIndicator& def = definitions_.Add();
    def.Active = true;
    SetKindDefaults(def, code);
    if (kind->Pane() == TQVIndicatorPane::Overlay) {
        AddOverlayRecord(def);
        chart_.View().FitPricePane();
        // Overlays are listed before boxes, so a new overlay's entry is the last overlay and a new
        // box's entry is the last of all; with 2 overlays and 3 boxes after adding a box, entry 4
        // is selected.
        RebuildIndicatorList(model.Overlays().Count() - 1);
    } else {
        AddBoxRecord(def);
        chart_.View().LayoutPanes();
        chart_.View().UpdateView();
        RebuildIndicatorList(model.Overlays().Count() + model.Boxes().Count() - 1);
    }
    host_.Ribbon().ActivateTab(QStringLiteral("Edit"));
}

void TQVIndicatorsController::ChangeIndicator(int code) {
    const TQVIndicatorKind* kind = TQVIndicatorKinds::Find(code);
    TQVChartModel& model = chart_.Model();
    // Only a drawing box kind can replace a box's indicator; an overlay kind in the change menu is
    // refused.
    if (changeTarget_ < 0 || changeTarget_ >= model.Boxes().Count() || kind == nullptr ||
        !kind->Draws() || kind->Pane() != TQVIndicatorPane::Box) {
        return;
    }
    TQVIndicBox& box = model.Boxes().Item(changeTarget_);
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
    settings.Width = box.Settings().Width;
    box.ApplySettings(settings);
    line->SetSource(chart_.ChartSeries().candle);
    line->RecomputeNow();
    chart_.Chart().Repaint();
    chart_.View().UpdateView();
    chart_.View().FitBoxPanes();
    host_.Ribbon().ActivateTab(QStringLiteral("Edit"));
    // The box's list entry is its index after all overlays.
    RebuildIndicatorList(model.Overlays().Count() + changeTarget_);
}

void TQVIndicatorsController::RemoveSelected() {
    if (SelectedRecord() == nullptr) {
        return;
    }
    if (selectedIsOverlay_) {
        chart_.Model().Overlays().Delete(selectedIndex_);
        chart_.View().FitPricePane();
    } else {
        chart_.Model().Boxes().Delete(selectedIndex_);
        // Box indices shift after a deletion, so a stored change target would point at the wrong
        // box.
        changeTarget_ = -1;
        chart_.View().LayoutPanes();
        chart_.View().UpdateView();
    }
    RebuildIndicatorList(0);
}

void TQVIndicatorsController::RebuildIndicatorList(int index) {
    const TQVChartModel& model = chart_.Model();
    QComboBox* list = cmd_.cbIndics;
    {
        // Blocking the signals keeps currentIndexChanged from running SelectIndicator on a
        // half-filled list; it runs once, explicitly, after the group is updated.
        const QSignalBlocker blocker(list);
        list->clear();
        for (int i = 0; i < model.Overlays().Count(); ++i) {
            list->addItem(LineTitle(model.Overlays().Item(i)));
        }
        for (int i = 0; i < model.Boxes().Count(); ++i) {
            list->addItem(LineTitle(model.Boxes().Item(i)));
        }
        list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
    }
    ShowIndicatorGroup(kGroupIndicator, list->count() > 0);
    SelectIndicator();
}

// Both branches check the index against the current model counts, so a stale index gives nullptr
// instead of a record.
TQVIndic* TQVIndicatorsController::SelectedRecord() const {
    const TQVChartModel& model = chart_.Model();
    if (selectedIsOverlay_) {
        return selectedIndex_ >= 0 && selectedIndex_ < model.Overlays().Count()
                   ? &model.Overlays().Item(selectedIndex_)
                   : nullptr;
    }
    return selectedIndex_ >= 0 && selectedIndex_ < model.Boxes().Count()
               ? &model.Boxes().Item(selectedIndex_)
               : nullptr;
}

TQVIndic* TQVIndicatorsController::SelectedRecord(const TQVIndicatorKind& kind) const {
    TQVIndic* record = SelectedRecord();
    // Kinds are compared by address; each code has a single kind object in the table.
    return record != nullptr && &record->Kind() == &kind ? record : nullptr;
}

int TQVIndicatorsController::SelectedEntry() const {
    if (SelectedRecord() == nullptr) {
        return -1;
    }
    return selectedIsOverlay_ ? selectedIndex_ : chart_.Model().Overlays().Count() + selectedIndex_;
}

void TQVIndicatorsController::SelectIndicator() {
    const int entry = cmd_.cbIndics->currentIndex();
    if (entry < 0) {
        // Nothing is selected: the editors of a record that is gone go away.
        selectedIndex_ = -1;
        for (const QString& group : KindEditors().Groups()) {
            ShowIndicatorGroup(group, false);
        }
        return;
    }
    const int overlays = chart_.Model().Overlays().Count();
    selectedIsOverlay_ = entry < overlays;
    selectedIndex_ = selectedIsOverlay_ ? entry : entry - overlays;
    const TQVIndic* record = SelectedRecord();
    // A record without a line has no editors to show, and the previous editors stay as they are.
    if (record == nullptr || record->Series() == nullptr) {
        return;
    }
    // The frame's bars belong to the active chart, so a chart in the background leaves them alone.
    if (host_.ActiveChart() == &chart_) {
        for (const QString& group : kOtherEditGroups) {
            host_.Bars().SetShown(group, false);
        }
    }
    editors_->Show(*record);
}

bool TQVIndicatorsController::SelectEntryTitled(const QString& title) {
    // findText returns the first match, so when two lines share a title the first entry is
    // selected.
    const int entry = cmd_.cbIndics->findText(title, Qt::MatchExactly);
    if (entry < 0) {
        return false;
    }
    // Setting the current index to its present value emits no currentIndexChanged, so the
    // selection is refreshed directly.
    if (entry == cmd_.cbIndics->currentIndex()) {
        SelectIndicator();
    } else {
        cmd_.cbIndics->setCurrentIndex(entry);
    }
    return true;
}

void TQVIndicatorsController::OverlayLineClicked(const TQVSeries* line) {
    SelectEntryTitled(line->Title());
    chart_.Frame().ActivateTab(QStringLiteral("Edit"));
    // Read after the selection changes; TakeOverlayClick lets the background click that follows
    // see it once.
    overlayClicked_ = selectedIsOverlay_;
}

bool TQVIndicatorsController::TakeOverlayClick() {
    // std::exchange returns the flag and clears it in one step, so each click is reported once.
    return std::exchange(overlayClicked_, false);
}

void TQVIndicatorsController::ShowIndicatorGroup(const QString& name, bool shown) {
    // The state is kept for this chart even while it is inactive, so RestoreIndicatorGroups can
    // reapply it when the chart becomes active again.
    indicatorGroups_.insert(name, shown);
    if (host_.ActiveChart() == &chart_) {
        host_.Bars().SetShown(name, shown);
    }
}

void TQVIndicatorsController::RestoreIndicatorGroups() {
    TQVBarManager& bars = host_.Bars();
    for (const QString& group : QStringList{kGroupIndicator} + KindEditors().Groups()) {
        // A group this chart never set reads as hidden.
        bars.SetShown(group, indicatorGroups_.value(group, false));
    }
}

void TQVIndicatorsController::Activated() {
    AddQuickLinks();
    RestoreIndicatorGroups();
}

// The window's links in the frame's quick-access bar: the "Indicators" sub-menu and
// "Trend Line".
void TQVIndicatorsController::AddQuickLinks() {
    QToolBar* quick = host_.Ribbon().QuickAccess();
    for (QAction* link :
         {cmd_.subIndicatorAdd, chart_.Tools().TrendLines().Commands().btnToolTrendLine}) {
        // Activation can happen many times; quickLinks_ keeps each link from being added twice.
        if (quickLinks_.contains(link)) {
            continue;
        }
        quick->addAction(link);
        auto* button = qobject_cast<QToolButton*>(quick->widgetForAction(link));
        // A link with a menu, the "Indicators" sub-menu, opens it on a single click.
        if (button && link->menu()) {
            button->setPopupMode(QToolButton::InstantPopup);
        }
        quickLinks_.append(link);
    }
}

void TQVIndicatorsController::RemoveQuickLinks() {
    QToolBar* quick = host_.Ribbon().QuickAccess();
    // QPointer turns null once an action is destroyed, so only live actions are removed from the
    // bar.
    for (const QPointer<QAction>& link : std::as_const(quickLinks_)) {
        if (link) {
            quick->removeAction(link);
        }
    }
    quickLinks_.clear();
}

void TQVIndicatorsController::EnableCommands(bool enabled) {
    // Only adding is switched; the list and its editors stay as they are.
    cmd_.subIndicatorAdd->setEnabled(enabled);
}
