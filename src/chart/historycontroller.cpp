// Loading a chart window's history and acting on the data source's events: resetting and
// reloading, and the pending event processed after each draw.

#include "chart/historycontroller.h"

#include <QPointer>

#include <algorithm>

#include "chart/backtestcontroller.h"
#include "chart/chartenvironment.h"
#include "chart/charthost.h"
#include "chart/chartmodel.h"
#include "chart/indicatorscontroller.h"
#include "chart/qvchart.h"
#include "chart/seriesdatasource.h"
#include "chart/templatescontroller.h"
#include "chart/toolscontroller.h"
#include "chart/trendlinecontroller.h"
#include "data/interfacedata.h"
#include "plot/qvaxis.h"
#include "plot/qvcandleseries.h"
#include "plot/qvlineseries.h"
#include "plot/qvplot.h"
#include "widgets/busyindicator.h"
#include "widgets/ribbon.h"

namespace {

// Turns the data source's before and after events into one pending event and redraws. Once a price
// series has drawn, a short single-shot timer runs ProcessPendingEvent, which acts on that event:
// a new history or back test prepares the view and applies the template, and a new or changed bar
// follows or refits the view. A resize is kept as a flag and answered by auto zoom after the
// event. LoadHistory starts a request, and ResetChart empties the chart for a new security.
// kRequesting is also the busy indicator's text, and IsBusy tests whether that text is non-empty.
const QString kRequesting = QStringLiteral("Requesting History....");
const QString kNoData = QStringLiteral("No Data!");
constexpr int kEventLogLevel = 4;
constexpr int kUpdateDelayMs = 10;

}  // namespace

// The busy indicator is placed on the plot, the timer fires once 10 ms after it was last started,
// and the data source is connected last.
TQVHistoryController::TQVHistoryController(TfrmChart& chart, TQVChartHost& host,
                                           TQVChartEnvironment& env, const TQVChartModel& model,
                                           TQVChartSeries& series, TQVSeriesDataSource& dataSource)
    : chart_(chart),
      host_(host),
      env_(env),
      model_(model),
      series_(series),
      dataSource_(dataSource),
      busy_(new TQVBusyIndicator(series.plot)) {
    tmrUpdate_.setSingleShot(true);
    tmrUpdate_.setInterval(kUpdateDelayMs);
    connect(&tmrUpdate_, &QTimer::timeout, this, &TQVHistoryController::ProcessPendingEvent);
    ConnectDataSource();
}

TQVHistoryController::~TQVHistoryController() {
    tmrUpdate_.stop();
}

bool TQVHistoryController::IsLoading() const {
    return IsBusy() || pendingEvent_ == TQVPendingEvent::HistoryLoaded ||
           pendingEvent_ == TQVPendingEvent::BackTestLoaded;
}

// True when nothing is being requested, no event is pending, and no resize or indicator rebuild is
// waiting.
bool TQVHistoryController::Settled() const {
    return !IsBusy() && pendingEvent_ == TQVPendingEvent::None && !resizePending_ &&
           !rebuildIndicators_;
}

void TQVHistoryController::ConnectDataSource() {
    TQVSeriesDataSource* source = &dataSource_;
    // Each before-event turns automatic repainting off, so the bars a source adds or changes are
    // drawn once, by AfterEvent.
    for (auto before : {&TQVSeriesDataSource::OnBeforeAddBars, &TQVSeriesDataSource::OnBeforeAddBar,
                        &TQVSeriesDataSource::OnBeforeChangeBar}) {
        connect(source, before, this, &TQVHistoryController::BeforeEvent);
    }
    connect(source, &TQVSeriesDataSource::OnAfterAddBars, this, [this] {
        // A bulk addition with a back-test position above zero is a back test's history.
        AfterEvent(dataSource_.BackTestPos() > 0 ? TQVPendingEvent::BackTestLoaded
                                                 : TQVPendingEvent::HistoryLoaded);
    });
    connect(source, &TQVSeriesDataSource::OnAfterAddBar, this,
            [this] { AfterEvent(TQVPendingEvent::BarAdded); });
    connect(source, &TQVSeriesDataSource::OnAfterChangeBar, this,
            [this] { AfterEvent(TQVPendingEvent::BarChanged); });
    // A changed price is drawn in ranges fitted to it: one draw, also when a range moves.
    connect(series_.plot, &TQVPlot::BeforeDraw, this, &TQVHistoryController::DrawStarting);
    // The window acts once the price has been drawn.
    connect(series_.candle, &TQVSeries::AfterDraw, this, &TQVHistoryController::PriceSeriesDrawn);
    connect(series_.line, &TQVSeries::AfterDraw, this, &TQVHistoryController::PriceSeriesDrawn);
    connect(series_.plot, &TQVPlot::Resized, this, &TQVHistoryController::ChartResized);
}

void TQVHistoryController::BeforeEvent() {
    series_.plot->SetAutoRepaint(false);
}

void TQVHistoryController::AfterEvent(TQVPendingEvent event) {
    // A history or a new bar waiting to be acted on is never overwritten: acting on it covers
    // what came after it.
    const bool historyPending = pendingEvent_ == TQVPendingEvent::HistoryLoaded ||
                                pendingEvent_ == TQVPendingEvent::BackTestLoaded;
    // A new bar replaces anything except a waiting history or back test. A changed bar is kept
    // only when nothing else waits. A history or back test always replaces what waits, and a
    // resize it replaces is kept in resizePending_. So a changed bar followed by a new bar leaves
    // BarAdded.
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
            if (pendingEvent_ == TQVPendingEvent::Resized) {
                resizePending_ = true;
            }
            pendingEvent_ = event;
            break;
    }
    // Repainting is turned back on and the chart is drawn, which in turn starts the timer through
    // PriceSeriesDrawn.
    series_.plot->SetAutoRepaint(true);
    series_.plot->Repaint();
}

void TQVHistoryController::DrawStarting() {
    // When a changed bar waits, the ranges are fitted before the draw so the bar is drawn inside
    // them.
    if (pendingEvent_ == TQVPendingEvent::BarChanged && chart_.View().ShowsBars()) {
        chart_.View().FitRanges();
    }
}

void TQVHistoryController::PriceSeriesDrawn() {
    if (pendingEvent_ != TQVPendingEvent::None || resizePending_) {
        // QTimer::start restarts a running timer, so draws in quick succession lead to a single
        // ProcessPendingEvent 10 ms after the last one.
        tmrUpdate_.start();
    }
}

void TQVHistoryController::ChartResized() {
    // A resize waits as the event when nothing else does. Behind another event, it is kept as a
    // flag and handled after that event.
    if (pendingEvent_ == TQVPendingEvent::None) {
        pendingEvent_ = TQVPendingEvent::Resized;
    } else if (pendingEvent_ != TQVPendingEvent::Resized) {
        resizePending_ = true;
    }
}

QString TQVHistoryController::LastText() const {
    const TQVSeries* price = chart_.View().PriceSeries();
    // Returns the last bar's label, or the no-data text for an empty series.
    return price->Count() == 0 ? kNoData : price->Label(price->Count() - 1);
}

void TQVHistoryController::ProcessPendingEvent() {
    tmrUpdate_.stop();
    // The event is taken and cleared before acting on it, so events raised meanwhile wait for the
    // next round.
    const TQVPendingEvent event = pendingEvent_;
    pendingEvent_ = TQVPendingEvent::None;
    // self becomes null if the chart object is destroyed while acting; the steps after the switch
    // run only while it still exists.
    const QPointer<TfrmChart> self(&chart_);
    const int n = chart_.View().PriceSeries()->Count();
    const QString count = QString::number(n);
    switch (event) {
        case TQVPendingEvent::HistoryLoaded:
            env_.Log(QStringLiteral("Bars Added Event"), count + QStringLiteral(" Bars"),
                     kEventLogLevel);
            SetBusy(false);
            // A history with no bars leaves a no-data title and status and an empty chart.
            if (n == 0) {
                env_.Log(QStringLiteral("Bars Added Error"), QStringLiteral("No Bars"),
                         kEventLogLevel);
                chart_.SetChartTitle(chart_.Frame().TitleText() + QStringLiteral(" - ") + kNoData);
                chart_.Frame().SetStatus(kNoData);
                ShowNoBars();
            } else {
                chart_.SetChartTitle(chart_.Frame().TitleText() + QStringLiteral(" - ") +
                                     LastText());
                env_.Log(QStringLiteral("Bars Added Event"),
                         QStringLiteral("Historical Bars Added"), kEventLogLevel);
                TakeHistoryNote();
                PrepareView(QStringLiteral("History Received...."));
                env_.Log(QStringLiteral("Bars Added Event"),
                         QStringLiteral("Chart Template Applied"), kEventLogLevel);
            }
            // Commands work only when bars arrived. The source choice, disabled by LoadHistory, is
            // given back either way.
            chart_.EnableCommands(n > 0);
            chart_.Source().EnableChoice(true);
            break;
        case TQVPendingEvent::BarAdded:
            env_.Log(QStringLiteral("Bar Added Event"), count + QStringLiteral(" Bar"),
                     kEventLogLevel);
            // ShowsBars covers a new bar arriving when the view has no bars to follow.
            if (chart_.View().ShowsBars()) {
                TakeHistoryNote();
                chart_.SetChartTitle(chart_.Frame().TitleText() + QStringLiteral(" - ") +
                                     LastText());
                chart_.Frame().SetStatus(QStringLiteral("Bar Added...."));
                chart_.View().FollowNewBar();
            } else {
                chart_.Frame().SetStatus(QStringLiteral("Add Bar Error!"));
                env_.Log(QStringLiteral("Bar Add Error"), QStringLiteral("No Data Points?"),
                         kEventLogLevel);
            }
            break;
        case TQVPendingEvent::BarChanged:
            env_.Log(QStringLiteral("Bar Updated Event"), count + QStringLiteral(" Bar"),
                     kEventLogLevel);
            if (chart_.View().ShowsBars()) {
                TakeHistoryNote();
                chart_.Frame().SetStatus(QStringLiteral("Bar Updated...."));
                chart_.View().RefitRanges();
            } else {
                chart_.Frame().SetStatus(QStringLiteral("Bar Update Error!"));
                env_.Log(QStringLiteral("Bar Update Error"), QStringLiteral("No Data Points?"),
                         kEventLogLevel);
            }
            break;
        case TQVPendingEvent::Resized:
            // A resize on its own is acted on below, like one that waited behind another event.
            resizePending_ = true;
            break;
        case TQVPendingEvent::BackTestLoaded:
            SetBusy(false);
            // An empty back test leaves the title and the view as they were.
            if (n > 0) {
                chart_.SetChartTitle(chart_.Frame().TitleText() +
                                     QStringLiteral(" - Back Testing to ") + LastText());
                PrepareView(QStringLiteral("Back Test Active...."));
            }
            chart_.EnableCommands(n > 0);
            chart_.Source().EnableChoice(true);
            break;
        case TQVPendingEvent::None:
            break;
    }
    if (self &&
        (event == TQVPendingEvent::HistoryLoaded || event == TQVPendingEvent::BackTestLoaded)) {
        // Projection scores are updated after any new history or back test.
        chart_.BackTest().UpdateProjectionScores();
    }
    if (self && resizePending_) {
        resizePending_ = false;
        // Auto zoom fits the bar count to the new size, then the magnifier is centred again.
        chart_.View().ApplyAutoZoom();
        chart_.Tools().CentreMagnifier();
    }
    if (self) {
        // A stored view waiting to be restored gets its chance after every round.
        chart_.Workspace().TryRestoreView();
    }
}

void TQVHistoryController::PrepareView(const QString& status) {
    chart_.Frame().SetStatus(status);
    const int n = chart_.View().PriceSeries()->Count();
    // The view takes the bar count first, then the template applies its settings to the new bars.
    chart_.View().TakeHistory(n);
    chart_.Templates().ApplyTemplate();
}

void TQVHistoryController::ResetChart(bool rebuild) {
    // Only a change of the flag has an effect: clearing it does nothing more, while setting it
    // empties the chart for a new security.
    if (rebuild == rebuildIndicators_) {
        return;
    }
    rebuildIndicators_ = rebuild;
    if (!rebuild) {
        return;
    }
    dataSource_.CloseSource();
    // A new symbol, interval or source is shown live, also when it is the one shown before.
    dataSource_.EndBackTest();
    chart_.EnableCommands(false);
    TQVRibbon& ribbon = host_.Ribbon();
    // The Edit tab is left before it is hidden, so the ribbon does not stay on a hidden tab.
    if (ribbon.ActiveTabCaption() == QLatin1String("Edit")) {
        ribbon.ActivateTab(QStringLiteral("Chart"));
    }
    ribbon.SetTabVisible(QStringLiteral("Edit"), false);
    // The style's rising colour is reset to the model's before the indicators, volume, Fourier
    // line and trend lines are cleared.
    chart_.Style().SetRisingColor(model_.Look().upColor);
    chart_.Indicators().Clear();
    chart_.Style().SetVolumeVisible(false);
    chart_.Style().SetFourierVisible(false);
    chart_.Tools().TrendLines().RemoveTrendLines();
    ShowNoBars();
}

void TQVHistoryController::ShowNoBars() {
    chart_.View().ShowNoBars();
    chart_.Tools().UpdateDataPanel(-1);
    series_.fourierAxis->ClearCustomLabels();
    series_.plot->Repaint();
}

void TQVHistoryController::ReloadChart() {
    // A chart still waiting for its first history keeps waiting to build its indicators.
    if (!rebuildIndicators_) {
        ResetChart(false);
    }
    LoadHistory();
}

void TQVHistoryController::RebuildFromTemplate() {
    // A template the user chose replaces the indicators a reopened chart was still to draw.
    chart_.Workspace().ForgetRestoredIndicators();
    // The chart is emptied of indicators, volume and Fourier line, then the template is applied
    // again with the rebuild flag set.
    chart_.Indicators().Clear();
    chart_.Style().SetVolumeVisible(false);
    chart_.Style().SetFourierVisible(false);
    rebuildIndicators_ = true;
    chart_.Templates().ApplyTemplate();
}

void TQVHistoryController::LoadHistory() {
    const TQVSecurity& security = model_.Security();
    // Nothing is requested without a symbol. Otherwise the source choice is disabled, the captions
    // are set and the busy indicator is shown before the source is reopened.
    if (security.symbol.isEmpty()) {
        return;
    }
    chart_.Source().EnableChoice(false);
    const QString intervalText =
        QStringLiteral(" (") + IntervalName(security.interval) + QLatin1Char(')');
    // With symbol S, name N and interval I, the title is "S - N (I)", or "S (I)" when the name
    // equals the symbol; the tab text uses the interval's short code.
    chart_.Frame().SetCaptions(
        security.name != security.symbol
            ? security.symbol + QStringLiteral(" - ") + security.name + intervalText
            : security.symbol + intervalText,
        security.symbol + QStringLiteral(" (") + IntervalShortCode(security.interval) +
            QLatin1Char(')'));
    chart_.SetChartTitle(chart_.Frame().TitleText() + QStringLiteral(" - ") + kRequesting);
    historyNote_.clear();
    chart_.Frame().SetStatus(kRequesting);
    SetBusy(true);

    const QPointer<TfrmChart> self(&chart_);
    // The source is closed before its group, interval and symbol change, and opened only after all
    // three are set.
    dataSource_.CloseSource();
    dataSource_.SetSecuritySource(security.group);
    dataSource_.SetInterval(security.interval);
    dataSource_.SetSymbol(security.symbol);
    dataSource_.OpenSource();
    // Opening may have destroyed the chart or already delivered a history; in either case there is
    // nothing left to do here.
    if (!self || pendingEvent_ == TQVPendingEvent::HistoryLoaded ||
        pendingEvent_ == TQVPendingEvent::BackTestLoaded) {
        return;
    }
    TQVInterfaceData* data = dataSource_.DataInterface();
    if (!data) {
        // The feed is off: the request waits for it (a reconnection reloads the chart), and the
        // user may choose another symbol or source meanwhile.
        chart_.Source().EnableChoice(true);
        return;
    }
    // No history was granted, or one was granted ready and empty: the user may choose again.
    const int handle = dataSource_.FeedHandle();
    if (handle == 0 || (dataSource_.LastHistory() == 0 && data->IsHistoryReady(handle) &&
                        data->GetNumBars(handle) < 1)) {
        HistoryFailed();
    }
}

// Ends a failed request: the busy indicator goes off, the title and status show no data, the chart
// is emptied and the source choice is given back.
void TQVHistoryController::HistoryFailed() {
    SetBusy(false);
    chart_.SetChartTitle(chart_.Frame().TitleText() + QStringLiteral(" - ") + kNoData);
    chart_.Frame().SetStatus(kNoData);
    ShowNoBars();
    chart_.Source().EnableChoice(true);
}

bool TQVHistoryController::IsBusy() const {
    // Busy exactly while the indicator shows text, which SetBusy either sets to kRequesting or
    // clears.
    return !busy_->Text().isEmpty();
}

void TQVHistoryController::SetBusy(bool busy) {
    busy_->SetText(busy ? kRequesting : QString());
    series_.plot->SetPlotCursor(busy ? Qt::BusyCursor : Qt::CrossCursor);
}

void TQVHistoryController::TakeHistoryNote() {
    const TQVInterfaceData* data = dataSource_.DataInterface();
    // Without a data interface, the note is cleared.
    historyNote_ = data ? data->HistoryNote(dataSource_.FeedHandle()) : QString();
}
