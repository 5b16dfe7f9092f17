// Loading a chart window's history and acting on the data source's events: resetting and
// reloading, titles and captions, and the pending event processed after each draw.

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>

#include "chart/backtestcontroller.h"
#include "chart/qvchart.h"
#include "chart/seriesdatasource.h"
#include "chart/toolscontroller.h"
#include "chart/trendlinecontroller.h"
#include "data/interfacedata.h"
#include "plot/qvaxis.h"
#include "plot/qvcandleseries.h"
#include "plot/qvlineseries.h"
#include "plot/qvplot.h"
#include "widgets/busyindicator.h"
#include "widgets/chartwindowlist.h"
#include "widgets/ribbon.h"
#include "widgets/symbolpicker.h"

namespace {

// This text is used as the title suffix, as the status and as the busy text. IsBusy depends on the
// busy text being non-empty while a request runs.
const QString kRequesting = QStringLiteral("Requesting History....");
const QString kNoData = QStringLiteral("No Data!");
constexpr int kEventLogLevel = 4;

}  // namespace

// Every "before" signal turns off repainting, and every "after" signal records a pending event and
// repaints. The pending event is then acted on once the price series has been drawn.
void TfrmChart::ConnectDataSource() {
    TQVSeriesDataSource* source = dataSource_;
    for (auto before : {&TQVSeriesDataSource::OnBeforeAddBars, &TQVSeriesDataSource::OnBeforeAddBar,
                        &TQVSeriesDataSource::OnBeforeChangeBar}) {
        connect(source, before, this, &TfrmChart::BeforeEvent);
    }
    connect(source, &TQVSeriesDataSource::OnAfterAddBars, this, [this] {
        // A bulk add made while a back-test position is set counts as a back test loaded, not as a
        // history.
        AfterEvent(dataSource_->BackTestPos() > 0 ? TQVPendingEvent::BackTestLoaded
                                                  : TQVPendingEvent::HistoryLoaded);
    });
    connect(source, &TQVSeriesDataSource::OnAfterAddBar, this,
            [this] { AfterEvent(TQVPendingEvent::BarAdded); });
    connect(source, &TQVSeriesDataSource::OnAfterChangeBar, this,
            [this] { AfterEvent(TQVPendingEvent::BarChanged); });
    // The window acts once the price has been drawn.
    connect(series_.candle, &TQVSeries::AfterDraw, this, &TfrmChart::PriceSeriesDrawn);
    // Both the candle and the line series are connected, because the price may be drawn as either
    // one.
    connect(series_.line, &TQVSeries::AfterDraw, this, &TfrmChart::PriceSeriesDrawn);
    connect(chartQV_, &TQVPlot::Resized, this, &TfrmChart::ChartResized);
}

void TfrmChart::BeforeEvent() {
    chartQV_->SetAutoRepaint(false);
}

// Events are ranked: a history or back test replaces anything, a new bar replaces a changed bar or
// a resize, and a changed bar only fills an empty slot. For example, a pending BarChanged followed
// by BarAdded leaves BarAdded, while a pending HistoryLoaded followed by BarAdded stays
// HistoryLoaded.
void TfrmChart::AfterEvent(TQVPendingEvent event) {
    // A history or a new bar waiting to be acted on is never overwritten: acting on it covers
    // what came after it.
    const bool historyPending = pendingEvent_ == TQVPendingEvent::HistoryLoaded ||
                                pendingEvent_ == TQVPendingEvent::BackTestLoaded;
    switch (event) {
        case TQVPendingEvent::BarAdded:
            if (!historyPending) {
                pendingEvent_ = event;
            }
            break;
        case TQVPendingEvent::BarChanged:
            if (pendingEvent_ == TQVPendingEvent::None) {
                pendingEvent_ = event;
            }
            break;
        default:
            // A resize that a history displaces is kept in resizePending_ so that it is still
            // applied.
            if (pendingEvent_ == TQVPendingEvent::Resized) {
                resizePending_ = true;
            }
            pendingEvent_ = event;
            break;
    }
    // This undoes BeforeEvent; the repaint leads to the draw that calls PriceSeriesDrawn.
    chartQV_->SetAutoRepaint(true);
    chartQV_->Repaint();
}

void TfrmChart::PriceSeriesDrawn() {
    // The timer starts only when there is work; a draw with nothing pending starts nothing.
    if (pendingEvent_ != TQVPendingEvent::None || resizePending_) {
        tmrUpdate_.start();
    }
}

// A resize alone becomes the pending event. With another event pending, it is flagged and handled
// after that event.
void TfrmChart::ChartResized() {
    if (pendingEvent_ == TQVPendingEvent::None) {
        pendingEvent_ = TQVPendingEvent::Resized;
    } else if (pendingEvent_ != TQVPendingEvent::Resized) {
        resizePending_ = true;
    }
}

QString TfrmChart::LastText() const {
    const TQVSeries* price = PriceSeries();
    // Gives the label of the last bar, or "No Data!" when the price series is empty.
    return price->Count() == 0 ? kNoData : price->Label(price->Count() - 1);
}

void TfrmChart::ProcessPendingEvent() {
    tmrUpdate_.stop();
    // The event is read and cleared first, so an event arriving while this one is processed is
    // recorded afresh.
    const TQVPendingEvent event = pendingEvent_;
    pendingEvent_ = TQVPendingEvent::None;
    // A QPointer becomes null when the window is destroyed, so the checks below skip the later
    // steps if one of the calls deletes this window.
    const QPointer<TfrmChart> self(this);
    const int n = PriceSeries()->Count();
    const QString count = QString::number(n);
    switch (event) {
        case TQVPendingEvent::HistoryLoaded:
            env_.Log(QStringLiteral("Bars Added Event"), count + QStringLiteral(" Bars"),
                     kEventLogLevel);
            SetBusy(false);
            // A history with no bars shows "No Data!" in the title and status and clears the view
            // instead of applying the template.
            if (n == 0) {
                env_.Log(QStringLiteral("Bars Added Error"), QStringLiteral("No Bars"),
                         kEventLogLevel);
                SetChartTitle(titleText_ + QStringLiteral(" - ") + kNoData);
                SetStatus(kNoData);
                ShowNoBars();
            } else {
                SetChartTitle(titleText_ + QStringLiteral(" - ") + LastText());
                env_.Log(QStringLiteral("Bars Added Event"),
                         QStringLiteral("Historical Bars Added"), kEventLogLevel);
                TakeHistoryNote();
                PrepareView(QStringLiteral("History Received...."));
                env_.Log(QStringLiteral("Bars Added Event"),
                         QStringLiteral("Chart Template Applied"), kEventLogLevel);
            }
            // Commands are enabled only when there are bars, and the source choice is given back
            // in both cases.
            EnableCommands(n > 0);
            source_->EnableChoice(true);
            break;
        case TQVPendingEvent::BarAdded:
            env_.Log(QStringLiteral("Bar Added Event"), count + QStringLiteral(" Bar"),
                     kEventLogLevel);
            // A bar event with no bars in the view shows an error status instead of following the
            // bar.
            if (view_->ShowsBars()) {
                TakeHistoryNote();
                SetChartTitle(titleText_ + QStringLiteral(" - ") + LastText());
                SetStatus(QStringLiteral("Bar Added...."));
                view_->FollowNewBar();
            } else {
                SetStatus(QStringLiteral("Add Bar Error!"));
                env_.Log(QStringLiteral("Bar Add Error"), QStringLiteral("No Data Points?"),
                         kEventLogLevel);
            }
            break;
        case TQVPendingEvent::BarChanged:
            env_.Log(QStringLiteral("Bar Updated Event"), count + QStringLiteral(" Bar"),
                     kEventLogLevel);
            if (view_->ShowsBars()) {
                TakeHistoryNote();
                SetStatus(QStringLiteral("Bar Updated...."));
                view_->RefitRanges();
            } else {
                SetStatus(QStringLiteral("Bar Update Error!"));
                env_.Log(QStringLiteral("Bar Update Error"), QStringLiteral("No Data Points?"),
                         kEventLogLevel);
            }
            break;
        case TQVPendingEvent::Resized:
            // A lone resize only sets the flag; it is applied together with any other resize
            // below.
            resizePending_ = true;
            break;
        case TQVPendingEvent::BackTestLoaded:
            SetBusy(false);
            // A back test with no bars leaves the title as it was.
            if (n > 0) {
                SetChartTitle(titleText_ + QStringLiteral(" - Back Testing to ") + LastText());
                PrepareView(QStringLiteral("Back Test Active...."));
            }
            EnableCommands(n > 0);
            source_->EnableChoice(true);
            break;
        case TQVPendingEvent::None:
            break;
    }
    if (self &&
        (event == TQVPendingEvent::HistoryLoaded || event == TQVPendingEvent::BackTestLoaded)) {
        // Projection scores are updated after a history or back test, once the template has drawn
        // the indicators.
        backTest_->UpdateProjectionScores();
    }
    if (self && resizePending_) {
        resizePending_ = false;
        // A resize is applied after the event's own work: auto zoom first, then the magnifier is
        // centred again.
        view_->ApplyAutoZoom();
        tools_->CentreMagnifier();
    }
    if (self) {
        // The saved view is tried again after each processed event while the window still exists.
        TryRestoreView();
    }
}

void TfrmChart::PrepareView(const QString& status) {
    SetStatus(status);
    const int n = PriceSeries()->Count();
    // The view takes the bar count before the template, which draws the indicators over those
    // bars.
    view_->TakeHistory(n);
    ApplyTemplate();
}

void TfrmChart::ResetChart(bool rebuild) {
    // This only acts on a change of the flag. Setting it to false just records that the indicators
    // are built.
    if (rebuild == rebuildIndicators_) {
        return;
    }
    rebuildIndicators_ = rebuild;
    if (!rebuild) {
        return;
    }
    dataSource_->CloseSource();
    // A new symbol, interval or source is shown live, also when it is the one shown before.
    dataSource_->EndBackTest();
    EnableCommands(false);
    TQVRibbon& ribbon = host_.Ribbon();
    // The ribbon moves to "Chart" before "Edit" is hidden, so it is not left on a hidden tab.
    if (ribbon.ActiveTabCaption() == QLatin1String("Edit")) {
        ribbon.ActivateTab(QStringLiteral("Chart"));
    }
    ribbon.SetTabVisible(QStringLiteral("Edit"), false);
    style_->SetRisingColor(model_.Look().upColor);
    ClearIndicators();
    style_->SetVolumeVisible(false);
    style_->SetFourierVisible(false);
    tools_->TrendLines().RemoveAll();
    ShowNoBars();
}

void TfrmChart::ShowNoBars() {
    view_->ShowNoBars();
    // -1 gives the data panel no bar to show.
    tools_->UpdateDataPanel(-1);
    series_.fourierAxis->ClearCustomLabels();
    chartQV_->Repaint();
}

void TfrmChart::ReloadChart() {
    // A chart still waiting for its first history keeps waiting to build its indicators.
    if (!rebuildIndicators_) {
        ResetChart(false);
    }
    LoadHistory();
}

void TfrmChart::RebuildFromTemplate() {
    // A template the user chose replaces the indicators a reopened chart was still to draw.
    if (restore_) {
        // Only the indicators are dropped from the restore state; the rest of the saved view is
        // still restored.
        restore_->indicators.reset();
    }
    ClearIndicators();
    style_->SetVolumeVisible(false);
    style_->SetFourierVisible(false);
    rebuildIndicators_ = true;
    ApplyTemplate();
}

void TfrmChart::LoadHistory() {
    const TQVSecurity& security = model_.Security();
    // A security with no symbol loads nothing and changes no caption.
    if (security.symbol.isEmpty()) {
        return;
    }
    source_->EnableChoice(false);
    const QString intervalText =
        QStringLiteral(" (") + IntervalName(security.interval) + QLatin1Char(')');
    // The title reads "symbol - name (interval)", or "symbol (interval)" when the name equals the
    // symbol. The tab reads "symbol (short code)".
    titleText_ = security.name != security.symbol
                     ? security.symbol + QStringLiteral(" - ") + security.name + intervalText
                     : security.symbol + intervalText;
    captionText_ = titleText_;
    tabText_ = security.symbol + QStringLiteral(" (") + IntervalShortCode(security.interval) +
               QLatin1Char(')');
    UpdateCaptions();
    SetChartTitle(titleText_ + QStringLiteral(" - ") + kRequesting);
    historyNote_.clear();
    SetStatus(kRequesting);
    SetBusy(true);

    // OpenSource may deliver the whole history at once, setting the pending event through
    // AfterEvent, or may lead to the window's deletion. In either case nothing more is done here.
    const QPointer<TfrmChart> self(this);
    dataSource_->CloseSource();
    dataSource_->SetSecuritySource(security.group);
    dataSource_->SetInterval(security.interval);
    dataSource_->SetSymbol(security.symbol);
    dataSource_->OpenSource();
    if (!self || pendingEvent_ == TQVPendingEvent::HistoryLoaded ||
        pendingEvent_ == TQVPendingEvent::BackTestLoaded) {
        return;
    }
    TQVInterfaceData* data = dataSource_->DataInterface();
    if (!data) {
        // The feed is off: the request waits for it (a reconnection reloads the chart), and the
        // user may choose another symbol or source meanwhile.
        source_->EnableChoice(true);
        return;
    }
    // No history was granted, or one was granted ready and empty: the user may choose again.
    const int handle = dataSource_->FeedHandle();
    // A feed handle of 0 fails. So does a history that is ready with fewer than one bar while
    // LastHistory is 0.
    if (handle == 0 || (dataSource_->LastHistory() == 0 && data->IsHistoryReady(handle) &&
                        data->GetNumBars(handle) < 1)) {
        HistoryFailed();
    }
}

void TfrmChart::HistoryFailed() {
    // This ends the request the same way an empty history does in ProcessPendingEvent, but it
    // leaves the commands as they are.
    SetBusy(false);
    SetChartTitle(titleText_ + QStringLiteral(" - ") + kNoData);
    SetStatus(kNoData);
    ShowNoBars();
    source_->EnableChoice(true);
}

bool TfrmChart::IsBusy() const {
    // Busy exactly while the indicator shows text, which SetBusy sets and clears.
    return !busy_->Text().isEmpty();
}

void TfrmChart::SetBusy(bool busy) {
    busy_->SetText(busy ? kRequesting : QString());
    // The plot cursor follows the busy state: a busy cursor while a request is waiting, a
    // crosshair otherwise.
    chartQV_->SetPlotCursor(busy ? Qt::BusyCursor : Qt::CrossCursor);
}

void TfrmChart::EnableCommands(bool enabled) {
    source_->EnableCommands(enabled);
    // The template commands follow the bars, so a template cannot be saved or applied with no
    // data.
    for (QAction* command :
         {cmd_.btnTemplateSave, cmd_.btnTemplateRefresh, cmd_.btnTemplateDelete}) {
        command->setEnabled(enabled);
    }
    cmd_.cbTemplates->setEnabled(enabled);
    style_->EnableStyles(enabled);
    // Indicator management.
    cmd_.subIndicatorAdd->setEnabled(enabled);
    tools_->EnableCommands(enabled);
}

QString TfrmChart::ChartTitle() const {
    return chartQV_->Title();
}

void TfrmChart::SetChartTitle(const QString& text) {
    chartQV_->SetTitle(text);
}

void TfrmChart::ShowNewChart() {
    // The three texts are reset together and sent to the window and the chart list.
    titleText_ = tabText_ = captionText_ = QStringLiteral("New Chart");
    UpdateCaptions();
    SetChartTitle(QStringLiteral("Please Select or Enter a Symbol...."));
    SetStatus(QString());
    // A new chart starts in the close-line style.
    style_->SelectStyle(qvpsCloseLine);
}

void TfrmChart::UpdateCaptions() {
    setWindowTitle(captionText_);
    // The caption and tab text reach both the window and the host's chart list.
    host_.ChartList().Rename(this, captionText_, tabText_);
}

void TfrmChart::TakeHistoryNote() {
    const TQVInterfaceData* data = dataSource_->DataInterface();
    // The note is emptied when there is no data interface.
    historyNote_ = data ? data->HistoryNote(dataSource_->FeedHandle()) : QString();
}

void TfrmChart::SetStatus(const QString& text) {
    // The text is always kept, but it reaches the host's status line only while this window is the
    // active chart.
    statusText_ = text;
    if (host_.ActiveChart() == this) {
        host_.SetStatusText(text);
    }
}
