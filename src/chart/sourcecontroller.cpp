// Choosing the data source, the symbol and the interval of a chart window.

#include "chart/sourcecontroller.h"

#include <QAction>
#include <QActionGroup>
#include <QLineEdit>
#include <QPointer>

#include "chart/chartenvironment.h"
#include "chart/charthost.h"
#include "chart/chartmodel.h"
#include "chart/qvchart.h"
#include "chart/seriesdatasource.h"
#include "chart/toolscontroller.h"
#include "chart/trendlinecontroller.h"
#include "data/interfacedata.h"
#include "widgets/commandbar.h"
#include "widgets/symbolpicker.h"

// FollowLook-style ordering does not apply here: cmd_ is built in the initialiser list from the
// chart window, so every action and box that Connect wires already exists when Connect runs.
TQVSourceController::TQVSourceController(TfrmChart& chart, TQVChartHost& host,
                                         TQVChartEnvironment& env, TQVChartModel& model,
                                         TQVSeriesDataSource& dataSource)
    : chart_(chart),
      host_(host),
      env_(env),
      model_(model),
      dataSource_(dataSource),
      cmd_(TQVSourceCommands::Create(&chart)) {
    Connect();
}

void TQVSourceController::Connect() {
    // Each interval button carries its TQVInterval as an int in its data, which this handler turns
    // back into the interval before choosing it.
    connect(cmd_.intervalGroup, &QActionGroup::triggered, this, [this](QAction* button) {
        SelectInterval(static_cast<TQVInterval>(button->data().toInt()));
    });
    // Stores the shown interval as the default and relabels the button, which then shows itself
    // checked and disabled because the current interval now equals the default.
    connect(cmd_.btnIntervalDefault, &QAction::triggered, this, [this] {
        env_.SetDefInterval(model_.Security().interval);
        UpdateDefaultIntervalButton();
    });
    // Only sources the environment lists as feeds get a handler, and each handler captures its own
    // source by value, so no handler depends on the loop variable.
    for (const TQVFeedTraits& feed : env_.Feeds()) {
        connect(cmd_.SourceButton(feed.source), &QAction::triggered, this,
                [this, source = feed.source] { SelectSource(source); });
    }
    connect(cmd_.btnSourceDefault, &QAction::triggered, this, [this] {
        env_.SetDefDataSource(model_.Security().source);
        cmd_.btnSourceDefault->setChecked(true);
    });
    // The path only changes when the user confirms a folder; the edit then shows the new folder of
    // the current source and the symbol list is rebuilt.
    connect(cmd_.btnDataPath, &QAction::triggered, this, [this] {
        const TQVDataSource source = model_.Security().source;
        if (env_.ChooseDataFolder(source)) {
            cmd_.editDataPath->setText(env_.DataFolder(source));
            RefreshSymbolList();
        }
    });
    // These three use the chart window as context, so Qt drops the connections when the window is
    // destroyed, not when this controller is.
    connect(cmd_.btnDataRefresh, &QAction::triggered, &chart_, [this] { chart_.ReloadChart(); });
    connect(cmd_.btnDataExport, &QAction::triggered, &chart_,
            [this] { chart_.Templates().ShowExport(); });
    connect(cmd_.btnClose, &QAction::triggered, &chart_, &QWidget::close);
    // A symbol chosen in the picker goes through the same path as one typed through EnterSymbol.
    connect(cmd_.cbSecurity, &TQVSymbolPicker::Chosen, this, &TQVSourceController::SelectSymbol);
}

// firstShowing_ is set before the source is chosen, so SelectSource runs in full even when the
// default equals the model's current source, and leaves the symbol list to Activated.
void TQVSourceController::FirstShown() {
    firstShowing_ = true;
    for (const TQVFeedTraits& feed : env_.Feeds()) {
        QAction* button = cmd_.SourceButton(feed.source);
        // Every feed's button becomes visible, but only feeds the environment reports as active
        // can be pressed.
        button->setVisible(true);
        button->setEnabled(env_.Active(feed.source));
    }
    SelectSource(env_.SourceFallback(env_.DefDataSource()));
}

void TQVSourceController::Activated() {
    // Copies this window's Data bar caption to the host's "Data" bar site only when they differ.
    if (TQVBarSite* data = host_.Bars().Find(QStringLiteral("Data"))) {
        if (data->Caption() != cmd_.tbarData->Caption()) {
            data->SetCaption(cmd_.tbarData->Caption());
        }
    }
    cmd_.btnSourceDefault->setChecked(env_.DefDataSource() == model_.Security().source);
    UpdateDefaultIntervalButton();
    // The flag is cleared before the refresh, so this branch runs once per window and later
    // SelectSource calls return early for an unchanged source and refresh the list themselves.
    if (firstShowing_) {
        firstShowing_ = false;
        // The symbol list of the source chosen while the window was being shown, so that a
        // symbol can be picked at once.
        const QPointer<TfrmChart> self(&chart_);
        // RefreshSymbolList serves events while an index loads, which can destroy the window; the
        // QPointer then turns null and the focus call is skipped.
        RefreshSymbolList();
        if (self) {
            cmd_.cbSecurity->setFocus();
        }
    }
}

void TQVSourceController::EnableChoice(bool enabled) {
    cmd_.cbSecurity->setEnabled(enabled);
    cmd_.btnDataSource->setEnabled(enabled);
}

void TQVSourceController::EnableCommands(bool enabled) {
    cmd_.btnDataRefresh->setEnabled(enabled);
    cmd_.btnDataExport->setEnabled(enabled);
}

// Choosing the source already shown does nothing, except during the first showing, when the bars
// still have to be set up for it.
void TQVSourceController::SelectSource(TQVDataSource kind) {
    if (!firstShowing_ && kind == model_.Security().source) {
        return;
    }
    // The model takes the source first, since UpdateIntervalButtons, the default button and the
    // data folder below all read it back.
    model_.SetSource(kind);
    // Also when a new chart is opened on a source after it was shown, so the menu tells the truth.
    if (QAction* button = cmd_.SourceButton(kind)) {
        button->setChecked(true);
    }
    cmd_.btnSourceDefault->setChecked(env_.DefDataSource() == kind);
    UpdateIntervalButtons();
    // A QPointer to the window turns null if ResetChart destroys it; the method then stops before
    // touching the window or its bars again.
    const QPointer<TfrmChart> self(&chart_);
    chart_.History().ResetChart(true);
    if (!self) {
        return;
    }
    chart_.ShowNewChart();

    // The symbol box stays disabled until RefreshSymbolList finds an index for the new source.
    cmd_.cbSecurity->setEnabled(false);
    const TQVFeedTraits* feed = env_.Traits(kind);
    // Only feeds with a folder group read price files, so only they show the Data Folder item; a
    // source without traits shows an empty path and keeps the previous data interface.
    const bool readsFolder = feed && !feed->folderGroup.isEmpty();
    cmd_.itemDataPath->setVisible(readsFolder);
    cmd_.editDataPath->setText(readsFolder ? env_.DataFolder(kind) : QString());
    if (feed) {
        dataSource_.SetDataInterface(env_.Interface(kind));
    }
    // Choosing the empty symbol removes the trend lines, resets the interval buttons to the new
    // source's feed and selects the default interval.
    cmd_.cbSecurity->SetText(QString());
    SelectSymbol(QString());
    // self is checked again because SelectSymbol reaches SelectInterval, which can also destroy
    // the window; during the first showing the list is left to Activated.
    if (self && !firstShowing_) {
        RefreshSymbolList();
    }
}

void TQVSourceController::UpdateIntervalButtons() {
    // The intervals the source's feed serves; a source without a feed serves none.
    const TQVFeedTraits* feed = env_.Traits(model_.Security().source);
    EnableIntervals(feed ? feed->intervals : std::bitset<kIntervalCount>());
}

// The buttons array is indexed by interval; slots without a button are skipped, and a button is
// enabled exactly when its bit is set.
void TQVSourceController::EnableIntervals(const std::bitset<kIntervalCount>& offered) {
    for (int interval = 0; interval < kIntervalCount; ++interval) {
        if (QAction* button = cmd_.intervalButtons[interval]) {
            button->setEnabled(offered.test(interval));
        }
    }
}

// Example: wanted qviMin5 is not offered and neither is the default, but qviDaily and qviMin1 are:
// qviMin1 wins, because minute intervals are searched before daily and longer ones. An empty set
// keeps wanted.
TQVInterval TQVSourceController::OfferedInterval(TQVInterval wanted,
                                                 const std::bitset<kIntervalCount>& offered) const {
    if (offered.none() || offered.test(wanted)) {
        return wanted;
    }
    if (offered.test(env_.DefInterval())) {
        return env_.DefInterval();
    }
    // The finest interval the symbol offers: minutes first, then days, weeks and months.
    for (int interval = qviMin1; interval <= qviMin300; ++interval) {
        if (offered.test(interval)) {
            return static_cast<TQVInterval>(interval);
        }
    }
    for (int interval = qviDaily; interval < qviMin1; ++interval) {
        if (offered.test(interval)) {
            return static_cast<TQVInterval>(interval);
        }
    }
    return wanted;
}

// Returns null when the environment reports the model's source as inactive, so callers treat an
// inactive source as having no index.
TQVInterfaceData* TQVSourceController::SourceInterface() const {
    const TQVDataSource source = model_.Security().source;
    return env_.Active(source) ? env_.Interface(source) : nullptr;
}

// The entries are cleared and the previous IndexChanged connection dropped first, so an index of
// the old source can no longer refill the box.
void TQVSourceController::RefreshSymbolList() {
    const QPointer<TfrmChart> self(&chart_);
    cmd_.cbSecurity->ClearEntries();
    disconnect(indexChanged_);
    // The index is held in a QPointer like the window, since serving events while it loads can
    // destroy either of them.
    const QPointer<TQVInterfaceData> index(SourceInterface());
    if (index) {
        // The index may still be loading; events are served meanwhile.
        while (!PumpUntil([&] { return !self || !index || !index->IndexLoading(); }, UINT32_MAX)) {
        }
        // A destroyed window ends the method; a vanished index only skips the entries, and the
        // captions below are still set.
        if (!self) {
            return;
        }
        // indexChanged_ keeps the connection made below, so the next refresh can remove it before
        // connecting again and at most one such connection stays live.
        if (index) {
            ShowSymbolEntries(*index);
            cmd_.cbSecurity->setEnabled(true);
            // Later, as the symbol box may be the sender's caller.
            indexChanged_ = connect(
                index, &TQVInterfaceData::IndexChanged, this,
                [this, index] { ShowSymbolEntries(*index); }, Qt::QueuedConnection);
        }
    }
    // The caption names the source even when it has no index, in both this window's Data bar and
    // the host's "Data" site.
    const QString caption = DataSourceName(model_.Security().source);
    cmd_.tbarData->SetCaption(caption);
    if (TQVBarSite* data = host_.Bars().Find(QStringLiteral("Data"))) {
        data->SetCaption(caption);
    }
    cmd_.cbSecurity->setFocus();
}

// Copies each entry's folder, symbol, name and problem in index order and hands the whole list to
// the box at once.
void TQVSourceController::ShowSymbolEntries(const TQVInterfaceData& index) {
    std::vector<TQVPickerEntry> entries;
    entries.reserve(index.IndexEntries().size());
    for (const TQVSymbolEntry& entry : index.IndexEntries()) {
        entries.push_back({entry.Folder, entry.Symbol, entry.Name, entry.Problem});
    }
    cmd_.cbSecurity->SetEntries(std::move(entries));
}

// A linear search by exact symbol: the first match wins, so a symbol listed twice resolves to its
// earliest entry, and entry is left untouched when nothing matches.
bool TQVSourceController::FindEntry(const QString& symbol, TQVSymbolEntry& entry) const {
    const TQVInterfaceData* index = SourceInterface();
    if (!index) {
        return false;
    }
    for (const TQVSymbolEntry& candidate : index->IndexEntries()) {
        if (candidate.Symbol == symbol) {
            entry = candidate;
            return true;
        }
    }
    return false;
}

bool TQVSourceController::SymbolListed(const QString& symbol) const {
    TQVSymbolEntry entry;
    return FindEntry(symbol, entry);
}

// Every choice, even of the same or an empty symbol, removes the trend lines and stores the text
// in the model before anything is checked.
void TQVSourceController::SelectSymbol(const QString& text) {
    chart_.Tools().TrendLines().RemoveTrendLines();
    model_.SetSymbol(text);
    cmd_.btnIntervalNew->setText(text);
    if (text.isEmpty()) {
        UpdateIntervalButtons();
        SelectInterval(env_.DefInterval());
        return;
    }
    // The interval is read before the symbol's intervals are applied, so a symbol that offers it
    // keeps it.
    const TQVInterval pendingInterval = model_.Security().interval;
    TQVSymbolEntry entry;
    // An unlisted symbol shows an error and returns with the model already holding the text and
    // the interval unchanged.
    if (!FindEntry(text, entry)) {
        env_.Boxes().Show(MessageKind::Error, QStringLiteral("Symbol not found in index!"),
                          MessageButtons::Ok);
        return;
    }
    model_.SetSymbolEntry(entry.Name, entry.Folder);
    // A symbol may offer fewer intervals than its source (a file of daily prices): the chart
    // takes one it offers.
    const std::bitset<kIntervalCount> offered = SourceInterface()->SymbolIntervals(entry);
    // SourceInterface is not null here, because FindEntry only returned true after finding an
    // index for the same source.
    EnableIntervals(offered);
    // Example: a file of daily prices offers only qviDaily; with pending qviMin5 and default
    // qviDaily, the chart switches to qviDaily.
    SelectInterval(OfferedInterval(pendingInterval, offered));
}

void TQVSourceController::EnterSymbol(const QString& text) {
    cmd_.cbSecurity->SetText(text);
    SelectSymbol(text);
}

// With the new-chart toggle down, the toggle is released, this window's button goes back to its
// own interval, and the host opens a chart with the same source and symbol at the chosen interval.
void TQVSourceController::SelectInterval(TQVInterval interval) {
    const TQVSecurity& security = model_.Security();
    if (cmd_.btnIntervalNew->isChecked()) {
        // This window keeps its interval; the chosen one opens in a chart of its own.
        cmd_.btnIntervalNew->setChecked(false);
        CheckIntervalButton();
        host_.OpenChart(security.source, security.symbol, interval);
        return;
    }
    // The model takes the interval before the buttons are updated, because CheckIntervalButton and
    // UpdateDefaultIntervalButton both read it from the model.
    model_.SetInterval(interval);
    CheckIntervalButton();
    UpdateDefaultIntervalButton();
    const QPointer<TfrmChart> self(&chart_);
    chart_.History().ResetChart(true);
    if (!self) {
        return;
    }
    chart_.View().UpdatePointsLabel();
    chart_.LoadHistory();
    // LoadHistory can destroy the window as ResetChart can, so the guard is repeated before the
    // bars are touched.
    if (!self) {
        return;
    }
    cmd_.btnIntervalNew->setChecked(false);
    // Opening the interval in a new chart needs a symbol, so the toggle is disabled for the empty
    // symbol and the symbol box takes the focus instead.
    cmd_.btnIntervalNew->setEnabled(!security.symbol.isEmpty());
    if (security.symbol.isEmpty()) {
        cmd_.cbSecurity->setFocus();
    }
}

void TQVSourceController::CheckIntervalButton() {
    // Intervals no service supports have no button; a stored one leaves all buttons up.
    if (QAction* button = cmd_.intervalButtons[model_.Security().interval]) {
        button->setChecked(true);
    } else if (QAction* checked = cmd_.intervalGroup->checkedAction()) {
        checked->setChecked(false);
    }
}

// When the current interval already is the default, the button shows as checked and disabled;
// otherwise it is an enabled "Set as Default" command handled in Connect.
void TQVSourceController::UpdateDefaultIntervalButton() {
    QAction* button = cmd_.btnIntervalDefault;
    const bool isDefault = env_.DefInterval() == model_.Security().interval;
    button->setText(isDefault ? QStringLiteral("Default Interval")
                              : QStringLiteral("Set as Default"));
    button->setToolTip(isDefault
                           ? QStringLiteral("The Current Interval is the Default Interval")
                           : QStringLiteral("Set the Current Interval as the Default Interval"));
    button->setChecked(isDefault);
    button->setEnabled(!isDefault);
}
