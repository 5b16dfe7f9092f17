// The chart window's life cycle: creation, showing, activation, closing and destruction.

#include "chart/qvchart.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

#include "chart/backtestcontroller.h"
#include "chart/seriesdatasource.h"
#include "chart/toolscontroller.h"
#include "plot/qvcandleseries.h"
#include "plot/qvlineseries.h"
#include "plot/qvplot.h"
#include "plot/qvvolumeseries.h"
#include "widgets/chartwindowlist.h"
#include "widgets/commandbar.h"
#include "widgets/ribbon.h"
#include "widgets/ribbonicons.h"
#include "widgets/symbolpicker.h"

namespace {

// Used for both captions of a chart without a symbol.
const QString kNewChart = QStringLiteral("New Chart");

}  // namespace

// The frame is made after BuildChart because it takes the plot that BuildChart creates. Selecting
// the default template comes last, once every controller and the frame exist.
TfrmChart::TfrmChart(TQVChartHost& host, TQVChartEnvironment& env)
    : host_(host), env_(env), cmd_(TQVChartCommands::Create(this)), panes_(TQVChartSeries{}) {
    // Closing the window deletes it, so the destructor runs after every close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(RibbonIcons::NewChart());
    host_.PlaceNewChart(*this);
    BuildChart();
    tools_ = std::make_unique<TQVToolsController>(*this);
    backTest_ = std::make_unique<TQVBackTestController>(*this);
    workspace_ = std::make_unique<TQVWorkspaceController>(*this);
    frame_ = std::make_unique<TQVChartFrame>(*this, host_, *chartQV_);

    templates_->SelectTemplate(env_.DefTemplate());
}

TfrmChart::~TfrmChart() {
    // Replay stops before anything is torn down.
    backTest_->SetReplay(false);
    // The source logs through the window while it releases its feed: it goes first.
    dataSource_->SetSeries(nullptr);
    // The data source is deleted here, before the host is told the chart is going.
    delete dataSource_;
    host_.ChartDestroying(this);
    host_.ChartList().Remove(this);
    // Indicator boxes and overlays are cleared before the host lays out the remaining windows
    // again.
    model_.Boxes().Clear();
    model_.Overlays().Clear();
    host_.RequestLayout();
}

void TfrmChart::BuildChart() {
    // The plot fills a page with zero margins that becomes the window's widget.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    chartQV_ = new TQVPlot(page);
    chartQV_->setObjectName(QStringLiteral("chartQV"));
    layout->addWidget(chartQV_);
    setWidget(page);

    // The series are created on the new plot; the panes are then rebuilt from them, replacing the
    // panes made from empty series in the initializer list.
    series_ = TQVChartSeries::Create(*chartQV_);
    panes_ = TQVChartPanes(series_);

    // The series data source fills the candles, the closing line and the volume.
    dataSource_ = new TQVSeriesDataSource(
        env_.DataLoad(),
        [this](const QString& title, const QString& text, int level) {
            env_.Log(title, text, level);
        },
        this);
    dataSource_->setObjectName(QStringLiteral("QVDataSource1"));
    // The candle, closing-line and volume series are all filled by this single source.
    dataSource_->SetSeries(series_.candle);
    dataSource_->SetFLSeries(series_.line);
    dataSource_->SetVolSeries(series_.volume);
    // The source and history controllers take the data source by reference, so it must already
    // exist.
    source_ = std::make_unique<TQVSourceController>(*this, host_, env_, model_, *dataSource_);
    history_ =
        std::make_unique<TQVHistoryController>(*this, host_, env_, model_, series_, *dataSource_);
    view_ = std::make_unique<TQVViewController>(*this, env_, model_, series_, panes_);
    style_ = std::make_unique<TQVStyleController>(*this, model_, series_);
    templates_ = std::make_unique<TQVTemplatesController>(*this, host_, env_);
    // The indicators' sub-menu comes first on the "Chart Tools" bar, before the tools' and
    // the back test's items.
    indicators_ = std::make_unique<TQVIndicatorsController>(*this, host_, env_);

    // Beeps go to the platform; errors show in an Ok message box through the environment.
    chartQV_->SetBeepHook([] { Platform::Beep().Beep(); });
    chartQV_->SetErrorHook([this](const QString& text) {
        env_.Boxes().Show(MessageKind::Error, text, MessageButtons::Ok);
    });
}

// The fixed bars come in this order, followed by the tools' bars and then the indicator kind
// editors' bars.
QList<TQVCommandBar*> TfrmChart::CommandBars() const {
    const TQVSourceCommands& source = source_->Commands();
    const TQVStyleCommands& style = style_->Commands();
    const TQVViewCommands& view = view_->Commands();
    return QList<TQVCommandBar*>{source.tbarData,
                                 source.tbarInterval,
                                 style.tbarStyle,
                                 templates_->Commands().tbarTemplates,
                                 view.tbarZoom,
                                 view.tbarScroll,
                                 style.tbarPriceEdit,
                                 cmd_.tbarTools,
                                 indicators_->Commands().tbarIndicatorEdit} +
           tools_->Bars() + indicators_->KindEditors().Bars();
}

void TfrmChart::BackTestTo(int position) {
    backTest_->BackTestTo(position);
}

// View, back test and workspace commands are not switched here; style uses its own EnableStyles
// call.
void TfrmChart::EnableCommands(bool enabled) {
    source_->EnableCommands(enabled);
    templates_->EnableCommands(enabled);
    style_->EnableStyles(enabled);
    indicators_->EnableCommands(enabled);
    tools_->EnableCommands(enabled);
}

// Both captions become "New Chart", the title prompts for a symbol, the status is emptied and the
// close-line style is selected.
void TfrmChart::ShowNewChart() {
    frame_->SetCaptions(kNewChart, kNewChart);
    frame_->SetChartTitle(QStringLiteral("Please Select or Enter a Symbol...."));
    frame_->SetStatus(QString());
    style_->SelectStyle(qvpsCloseLine);
}

void TfrmChart::showEvent(QShowEvent* event) {
    // The window sets itself up before the area activates it.
    if (!shown_) {
        // shown_ is set before FirstShown, so the setup runs only on the first show.
        shown_ = true;
        FirstShown();
    }
    QMdiSubWindow::showEvent(event);
    // An activation that came before the first show is replayed once here.
    if (activationPending_) {
        activationPending_ = false;
        Activated();
    }
}

void TfrmChart::FirstShown() {
    TQVRibbon& ribbon = host_.Ribbon();
    ribbon.SetTabVisible(QStringLiteral("Chart"), true);
    ribbon.ActivateTab(QStringLiteral("Chart"));
    // If the window is destroyed during source_->FirstShown, the guard returns before any member
    // is touched.
    const QPointer<TfrmChart> self(this);
    source_->FirstShown();
    if (!self) {
        return;
    }
    TQVBarManager& bars = host_.Bars();
    bars.SetShown(QStringLiteral("Zoom"), true);
    bars.SetShown(QStringLiteral("Chart Windows"), true);
    bars.SetShown(QStringLiteral("Scroll"), true);
}

void TfrmChart::Activated() {
    // An activation before the first show is only noted; showEvent runs it later.
    if (!shown_) {
        activationPending_ = true;
        return;
    }
    host_.ChartList().SelectTab(this);
    TQVRibbon& ribbon = host_.Ribbon();
    // The Chart tab is activated only when another tab is active.
    if (ribbon.ActiveTabCaption() != QLatin1String("Chart")) {
        ribbon.ActivateTab(QStringLiteral("Chart"));
    }
    indicators_->Activated();
    // Defaults another chart may have changed meanwhile, and this chart's own status.
    templates_->Activated();
    host_.SetStatusText(frame_->StatusText());
    source_->Activated();
}

void TfrmChart::closeEvent(QCloseEvent* event) {
    // The source is closed before the check below, whether or not this is the last chart.
    dataSource_->CloseSource();
    // The last chart to close takes the chart tools out of the frame.
    bool lastChart = true;
    if (const QMdiArea* area = mdiArea()) {
        for (const QMdiSubWindow* window : area->subWindowList()) {
            // Every other subwindow must be hidden: with two windows, this one stays last only
            // while the other is not visible. Without an MDI area lastChart stays true.
            lastChart = lastChart && (window == this || !window->isVisible());
        }
    }
    if (lastChart) {
        TQVBarManager& bars = host_.Bars();
        bars.SetShown(QStringLiteral("Scroll"), false);
        bars.SetShown(QStringLiteral("Chart Windows"), false);
        bars.SetShown(QStringLiteral("Zoom"), false);
        TQVRibbon& ribbon = host_.Ribbon();
        ribbon.SetTabVisible(QStringLiteral("Edit"), false);
        ribbon.SetTabVisible(QStringLiteral("Chart"), false);
        // The Home tab becomes active once the Chart and Edit tabs are hidden.
        ribbon.ActivateTab(QStringLiteral("Home"));
    }
    QMdiSubWindow::closeEvent(event);
}
