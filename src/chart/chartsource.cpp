// Choosing the data source, the symbol and the interval of a chart window.

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "chart/qvchart.h"
#include "chart/seriesdatasource.h"
#include "chart/toolscontroller.h"
#include "chart/trendlinecontroller.h"
#include "data/interfacedata.h"
#include "widgets/commandbar.h"
#include "widgets/symbolpicker.h"

// The same source returns early, except on first show, so a window's first source still sets it
// up.
void TfrmChart::SelectSource(TQVDataSource kind) {
    if (!firstShow_ && kind == sourceKind_) {
        return;
    }
    sourceKind_ = kind;
    // Also when a new chart is opened on a source after it was shown, so the menu tells the truth.
    if (QAction* button = cmd_.SourceButton(kind)) {
        button->setChecked(true);
    }
    cmd_.btnSourceDefault->setChecked(env_.DefDataSource() == sourceKind_);
    UpdateIntervalButtons();
    // The guard lets the method stop when ResetChart destroys the window; no member is touched
    // after that.
    const QPointer<TfrmChart> self(this);
    ResetChart(true);
    if (!self) {
        return;
    }

    titleText_ = tabText_ = captionText_ = QStringLiteral("New Chart");
    UpdateCaptions();
    SetChartTitle(QStringLiteral("Please Select or Enter a Symbol...."));
    SetStatus(QString());
    SelectStyle(qvpsCloseLine);

    cmd_.cbSecurity->setEnabled(false);
    const TQVFeedTraits* feed = env_.Traits(kind);
    // A source without traits has no feed; the path field shows only for feeds that read a folder
    // group.
    const bool readsFolder = feed && !feed->folderGroup.isEmpty();
    cmd_.itemDataPath->setVisible(readsFolder);
    cmd_.editDataPath->setText(readsFolder ? env_.DataFolder(kind) : QString());
    if (feed) {
        dataSource_->SetDataInterface(env_.Interface(kind));
    }
    cmd_.cbSecurity->SetText(QString());
    // An empty symbol puts the source's intervals on the buttons and selects the default interval.
    SelectSymbol(QString());
    // The guard is checked again, as SelectSymbol runs SelectInterval, which may destroy the
    // window; the list loads only after first show.
    if (self && !firstShow_) {
        RefreshSymbolList();
    }
}

void TfrmChart::UpdateIntervalButtons() {
    // The intervals the source's feed serves; a source without a feed serves none.
    const TQVFeedTraits* feed = env_.Traits(sourceKind_);
    EnableIntervals(feed ? feed->intervals : std::bitset<kIntervalCount>());
}

void TfrmChart::EnableIntervals(const std::bitset<kIntervalCount>& offered) {
    // Intervals without a button have a null entry and are skipped.
    for (int interval = 0; interval < kIntervalCount; ++interval) {
        if (QAction* button = cmd_.intervalButtons[interval]) {
            button->setEnabled(offered.test(interval));
        }
    }
}

TQVInterval TfrmChart::OfferedInterval(TQVInterval wanted,
                                       const std::bitset<kIntervalCount>& offered) const {
    // Nothing offered places no limit; otherwise the default, then the finest minute interval,
    // then daily and coarser: a daily file asked for Min5 with Min1 as default gets daily.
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

TQVInterfaceData* TfrmChart::SourceInterface() const {
    // An inactive source counts as having no index.
    return env_.Active(sourceKind_) ? env_.Interface(sourceKind_) : nullptr;
}

void TfrmChart::RefreshSymbolList() {
    const QPointer<TfrmChart> self(this);
    cmd_.cbSecurity->ClearEntries();
    // Dropping the old connection keeps one source at a time updating the symbol box.
    disconnect(indexChanged_);
    const QPointer<TQVInterfaceData> index(SourceInterface());
    if (index) {
        // The index may still be loading; events are served meanwhile.
        while (!PumpUntil([&] { return !self || !index || !index->IndexLoading(); }, UINT32_MAX)) {
        }
        if (!self) {
            return;
        }
        // The index may have been destroyed while events were served.
        if (index) {
            ShowSymbolEntries(*index);
            cmd_.cbSecurity->setEnabled(true);
            // Later, as the symbol box may be the sender's caller.
            indexChanged_ = connect(
                index, &TQVInterfaceData::IndexChanged, this,
                [this, index] { ShowSymbolEntries(*index); }, Qt::QueuedConnection);
        }
    }
    const QString caption = DataSourceName(sourceKind_);
    cmd_.tbarData->SetCaption(caption);
    // The host's data bar site, when present, gets the same caption.
    if (TQVBarSite* data = host_.Bars().Find(QStringLiteral("Data"))) {
        data->SetCaption(caption);
    }
    cmd_.cbSecurity->setFocus();
}

void TfrmChart::ShowSymbolEntries(const TQVInterfaceData& index) {
    std::vector<TQVPickerEntry> entries;
    entries.reserve(index.IndexEntries().size());
    for (const TQVSymbolEntry& entry : index.IndexEntries()) {
        entries.push_back({entry.Folder, entry.Symbol, entry.Name, entry.Problem});
    }
    cmd_.cbSecurity->SetEntries(std::move(entries));
}

// Takes the first entry whose symbol matches exactly; entry is unchanged when none does.
bool TfrmChart::FindEntry(const QString& symbol, TQVSymbolEntry& entry) const {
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

void TfrmChart::SelectSymbol(const QString& text) {
    // A new symbol, even an empty one, drops every trend line.
    tools_->TrendLines().RemoveAll();
    symbol_ = text;
    securityName_.clear();
    securitySource_.clear();
    cmd_.btnIntervalNew->setText(symbol_);
    if (symbol_.isEmpty()) {
        UpdateIntervalButtons();
        SelectInterval(env_.DefInterval());
        return;
    }
    const TQVInterval pendingInterval = interval_;
    TQVSymbolEntry entry;
    // An unknown symbol leaves name and source cleared and keeps the interval and buttons as they
    // were.
    if (!FindEntry(symbol_, entry)) {
        env_.Boxes().Show(MessageKind::Error, QStringLiteral("Symbol not found in index!"),
                          MessageButtons::Ok);
        return;
    }
    securityName_ = entry.Name;
    securitySource_ = entry.Folder;
    // A symbol may offer fewer intervals than its source (a file of daily prices): the chart
    // takes one it offers.
    const std::bitset<kIntervalCount> offered = SourceInterface()->SymbolIntervals(entry);
    EnableIntervals(offered);
    SelectInterval(OfferedInterval(pendingInterval, offered));
}

void TfrmChart::EnterSymbol(const QString& text) {
    cmd_.cbSecurity->SetText(text);
    SelectSymbol(text);
}

void TfrmChart::SelectInterval(TQVInterval interval) {
    if (cmd_.btnIntervalNew->isChecked()) {
        // This window keeps its interval; the chosen one opens in a chart of its own.
        cmd_.btnIntervalNew->setChecked(false);
        CheckIntervalButton();
        host_.OpenChart(sourceKind_, symbol_, interval);
        return;
    }
    interval_ = interval;
    CheckIntervalButton();
    UpdateDefaultIntervalButton();
    const QPointer<TfrmChart> self(this);
    // ResetChart and LoadHistory may destroy the window; each is followed by the guard.
    ResetChart(true);
    if (!self) {
        return;
    }
    UpdatePointsLabel();
    LoadHistory();
    if (!self) {
        return;
    }
    cmd_.btnIntervalNew->setChecked(false);
    // Opening an interval in a new chart needs a symbol.
    cmd_.btnIntervalNew->setEnabled(!symbol_.isEmpty());
    if (symbol_.isEmpty()) {
        cmd_.cbSecurity->setFocus();
    }
}

void TfrmChart::CheckIntervalButton() {
    // Intervals no service supports have no button; a stored one leaves all buttons up.
    if (QAction* button = cmd_.intervalButtons[interval_]) {
        button->setChecked(true);
    } else if (QAction* checked = cmd_.intervalGroup->checkedAction()) {
        checked->setChecked(false);
    }
}

void TfrmChart::UpdateDefaultIntervalButton() {
    QAction* button = cmd_.btnIntervalDefault;
    const bool isDefault = env_.DefInterval() == interval_;
    button->setText(isDefault ? QStringLiteral("Default Interval")
                              : QStringLiteral("Set as Default"));
    button->setToolTip(isDefault
                           ? QStringLiteral("The Current Interval is the Default Interval")
                           : QStringLiteral("Set the Current Interval as the Default Interval"));
    button->setChecked(isDefault);
    // The button is disabled while the interval already is the default.
    button->setEnabled(!isDefault);
}

void TfrmChart::UpdatePointsLabel() {
    // Calendar intervals and Min1 name their unit; other minute intervals fall back to Bars or
    // Points by the candle view.
    QString unit = view_.candleActive ? QStringLiteral("Bars") : QStringLiteral("Points");
    switch (interval_) {
        case qviDaily:
            unit = QStringLiteral("Days");
            break;
        case qviWeekly:
            unit = QStringLiteral("Weeks");
            break;
        case qviMonthly:
            unit = QStringLiteral("Months");
            break;
        case qviQuarterly:
            unit = QStringLiteral("Quarters");
            break;
        case qviAnnually:
            unit = QStringLiteral("Years");
            break;
        case qviMin1:
            unit = QStringLiteral("Mins");
            break;
        default:
            break;
    }
    cmd_.lblPoints->setText(unit);
}
