#include "shotscenes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <csignal>

#include "app/engine.h"
#include "app/setupwizard.h"
#include "chart/qvchart.h"
#include "mainwindow/mainwindow.h"
#include "plot/qvplot.h"
#include "scanner/scannerwindow.h"
#include "shotstage.h"
#include "widgets/feedindicator.h"
#include "widgets/rangespinbox.h"
#include "widgets/ribbon.h"

namespace {

// The size of the main window in every picture, and the bars a chart shows.
constexpr QSize kMainSize(1600, 900);
constexpr int kBarsShown = 160;

template <typename T>
T* Named(ShotStage& stage, const QWidget& root, const char* name) {
    T* found = root.findChild<T*>(QLatin1String(name));
    if (!found) {
        stage.Fail(QStringLiteral("no %1 on the screen").arg(QLatin1String(name)));
    }
    return found;
}

void Click(ShotStage& stage, const QWidget& root, const char* name) {
    if (auto* button = Named<QAbstractButton>(stage, root, name)) {
        button->click();
    }
}

void Run(ShotStage& stage, const QWidget& root, const QString& caption, bool checked = true) {
    if (QAction* action = stage.Action(root, caption)) {
        // A click: a switch is clicked only when it is not already as wanted.
        if (!action->isCheckable() || action->isChecked() != checked) {
            action->trigger();
        }
    }
}

// Opens a chart as the Data group does and waits until it has drawn its history.
TfrmChart* Open(ShotStage& stage, TfrmMain& main, TQVDataSource source, const QString& symbol,
                TQVInterval interval) {
    TfrmChart* chart = main.OpenChart(source, symbol, interval);
    if (!chart) {
        stage.Fail(QStringLiteral("no chart of ") + symbol);
        return nullptr;
    }
    stage.Await(QStringLiteral("the history of ") + symbol,
                [chart] { return !chart->History().IsLoading(); });
    ShotStage::Settle();
    return chart;
}

void Show(TfrmMain& main, TfrmChart& chart, const QString& tab) {
    main.ShowChart(&chart);
    main.Ribbon().ActivateTab(tab);
}

// Where the mouse is when it points at a fraction of the chart's width and height: the drawing
// surface below it, and the point in that surface.
struct PlotPoint {
    QWidget* surface;
    QPoint at;
};

PlotPoint PointAt(TfrmChart& chart, QPointF fraction) {
    TQVPlot& plot = chart.Chart();
    const QPoint at(static_cast<int>(fraction.x() * plot.width()),
                    static_cast<int>(fraction.y() * plot.height()));
    QWidget* surface = plot.childAt(at);
    if (!surface) {
        return {&plot, at};
    }
    return {surface, surface->mapFrom(&plot, at)};
}

// A press, moves and a release of the left button across the chart.
void Drag(TfrmChart& chart, QPointF from, QPointF to) {
    const PlotPoint start = PointAt(chart, from);
    QTest::mousePress(start.surface, Qt::LeftButton, Qt::NoModifier, start.at);
    constexpr int kSteps = 8;
    for (int step = 1; step <= kSteps; ++step) {
        const PlotPoint next = PointAt(chart, from + (to - from) * step / kSteps);
        QTest::mouseMove(next.surface, next.at);
    }
    const PlotPoint end = PointAt(chart, to);
    QTest::mouseRelease(end.surface, Qt::LeftButton, Qt::NoModifier, end.at);
}

void Hover(TfrmChart& chart, QPointF fraction) {
    const PlotPoint point = PointAt(chart, fraction);
    QTest::mouseMove(point.surface, point.at);
}

bool LightIs(const TfrmMain& main, TQVDataSource source, FeedState state) {
    return main.DataSourceStatus().Indicator(source)->Colour() ==
           TQVFeedIndicator::StateColour(state);
}

}  // namespace

void WizardScene(ShotStage& stage, TQVEngine& engine) {
    QWidget* wizard = engine.Wizard();
    if (!stage.Await(QStringLiteral("the setup wizard"),
                     [wizard] { return wizard->isVisible(); })) {
        return;
    }
    Click(stage, engine, "cbSharenet");
    Click(stage, engine, "cbESignal");
    stage.Save(engine, QStringLiteral("wizard"));
    Click(stage, engine, "btnNextDataFeed");
    if (auto* defaults = Named<QComboBox>(stage, engine, "comboDataDef")) {
        defaults->setCurrentIndex(0);
    }
    Click(stage, engine, "btnNextDataDef");
    for (const char* box : {"editSNUN", "editSNPW"}) {
        if (auto* edit = Named<QLineEdit>(stage, engine, box)) {
            QTest::keyClicks(edit, QStringLiteral("demo"));
        }
    }
    // The last page hands over to the start-up, which brings the feeds up.
    Click(stage, engine, "btnNextDataLogin");
}

void ChartScenes(ShotStage& stage, TQVEngine& engine, TfrmMain& main, long long simulatorPid) {
    main.move(0, 0);
    main.resize(kMainSize);
    // A light flashes green for half a second whenever data arrives (the line feed's pings
    // too): pictures are taken between flashes.
    stage.SetQuiet([&main] {
        for (int source = 0; source < qvdsNone; ++source) {
            if (LightIs(main, static_cast<TQVDataSource>(source), FeedState::Activity)) {
                return false;
            }
        }
        return true;
    });
    // "Display:" under Tools and Options, as typed.
    main.Commands().spinDataDisplay->setValue(kBarsShown);
    ShotStage::Settle(1500);

    // The three sources side by side, as AutoTile arranges them.
    TfrmChart* shares = Open(stage, main, qvdsSNFeed, QStringLiteral("NMB"), qviMin60);
    TfrmChart* forex = Open(stage, main, qvdsESignal, QStringLiteral("EURUSD"), qviDaily);
    TfrmChart* files = Open(stage, main, qvdsSNText, QStringLiteral("XAUUSD"), qviDaily);
    if (!shares || !forex || !files) {
        return;
    }
    main.Ribbon().ActivateTab(QStringLiteral("Home"));
    stage.Save(main, QStringLiteral("main-window"));

    // One chart filling the window, drawn as OHLC bars.
    Run(stage, main, QStringLiteral("AutoMax"));
    Show(main, *shares, QStringLiteral("Chart"));
    shares->Style().SelectStyle(qvpsCandleBar);
    stage.Save(main, QStringLiteral("price-styles"));

    // An RSI box and Bollinger bands, the bands selected in the Indicator group.
    shares->Style().SelectStyle(qvpsCandleStick);
    shares->AddIndicator(qvitRSI);
    shares->AddIndicator(qvitBollinger);
    Show(main, *shares, QStringLiteral("Edit"));
    stage.Save(main, QStringLiteral("indicators"));

    // A daily chart with the default template's Cycles-Trig box and a Cycles-Array box.
    TfrmChart* cycles = Open(stage, main, qvdsESignal, QStringLiteral("USDZAR"), qviDaily);
    if (!cycles) {
        return;
    }
    cycles->AddIndicator(qvitCyclesArray);
    Show(main, *cycles, QStringLiteral("Edit"));
    stage.Save(main, QStringLiteral("cycle-boxes"));

    // A trend line dragged across the price pane, and the crosshair.
    Show(main, *cycles, QStringLiteral("Chart"));
    Run(stage, *cycles, QStringLiteral("Trend Line"));
    // Across the January and February highs.
    Drag(*cycles, {0.652, 0.036}, {0.86, 0.117});
    Run(stage, *cycles, QStringLiteral("Trend Line"), false);
    Run(stage, *cycles, QStringLiteral("Crosshair Cursor"));
    Hover(*cycles, {0.55, 0.22});
    stage.Save(main, QStringLiteral("trend-lines"));
    Run(stage, *cycles, QStringLiteral("Crosshair Cursor"), false);

    // Back to the bar 40 bars before the newest, then five steps forward.
    cycles->View().ScrollBars(-40);
    ShotStage::Settle();
    Run(stage, *cycles, QStringLiteral("Back Test"));
    for (int step = 0; step < 5; ++step) {
        ShotStage::Settle(200);
        Run(stage, *cycles, QStringLiteral("Step"));
    }
    stage.Save(main, QStringLiteral("back-test"));
    Run(stage, *cycles, QStringLiteral("Stop"));

    // The cycle chart's layout saved as a template and applied to another chart.
    cycles->Templates().SaveTemplateAs(QStringLiteral("Daily Cycles"));
    TfrmChart* pound = Open(stage, main, qvdsSNFeed, QStringLiteral("GBPUSD"), qviMin60);
    if (!pound) {
        return;
    }
    // As choosing it in the "Template:" list does.
    pound->Templates().SelectTemplate(QStringLiteral("Daily Cycles.xml"));
    pound->History().RebuildFromTemplate();
    stage.Await(QStringLiteral("the template"), [pound] { return !pound->History().IsLoading(); });
    Show(main, *pound, QStringLiteral("Chart"));
    stage.Save(main, QStringLiteral("templates"));

    stage.WhileModal(
        QStringLiteral("the export dialog"), [pound] { pound->Templates().ShowExport(); },
        [&stage](QWidget& dialog) { stage.Save(dialog, QStringLiteral("export")); });

    // A German spreadsheet of daily prices, joined into weekly bars.
    TfrmChart* weekly = Open(stage, main, qvdsSNText, QStringLiteral("PRL"), qviWeekly);
    if (!weekly) {
        return;
    }
    Show(main, *weekly, QStringLiteral("Chart"));
    stage.Save(main, QStringLiteral("price-files"));

    // The Cycle Scanner over the daily price files. The picture leaves out the progress row,
    // whose status names the seconds the scan took.
    main.Ribbon().ActivateTab(QStringLiteral("Home"));
    Run(stage, main, QStringLiteral("Cycle Scanner"));
    TQVScannerWindow& scanner = main.Scanner();
    if (!scanner.SelectSource(qvdsSNText)) {
        stage.Fail(QStringLiteral("the scanner does not offer the price files"));
    }
    scanner.GroupBox()->setCurrentIndex(scanner.GroupBox()->findText(QStringLiteral("Daily")));
    scanner.IntervalBox()->setCurrentIndex(scanner.IntervalBox()->findData(int{qviDaily}));
    scanner.StartScan();
    stage.Await(
        QStringLiteral("the scan"), [&scanner] { return !scanner.Scan().Running(); }, 300000);
    const QWidget* filters = scanner.FilterEdit()->parentWidget();
    stage.Save(scanner, QStringLiteral("cycle-scanner"),
               QRect(0, filters->y(), scanner.width(), scanner.height() - filters->y()));
    scanner.close();

    main.Ribbon().ActivateTab(QStringLiteral("Tools and Options"));
    stage.Save(main, QStringLiteral("options"));

    main.Ribbon().ActivateTab(QStringLiteral("Home"));
    stage.WhileModal(
        QStringLiteral("the support log"),
        [&] { Run(stage, main, QStringLiteral("View Support Log")); },
        [&stage](QWidget& log) { stage.Save(log, QStringLiteral("support-log")); });

    Run(stage, main, QStringLiteral("AutoTile"));
    main.Ribbon().ActivateTab(QStringLiteral("Home"));
    stage.Save(main, QStringLiteral("workspace"));

    // The line feed lost: its reconnect loop serves events until the feed is back, and may
    // begin inside any wait, so the picture is taken the moment the light is red, without
    // serving events, and switching the feed off ends the loop.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &main, [&] {
        if (LightIs(main, qvdsSNFeed, FeedState::Failed) && stage.Quiet()) {
            watch.stop();
            stage.SaveAsIs(main, QStringLiteral("feed-lost"));
            engine.SetActive(qvdsSNFeed, false);
        }
    });
    watch.start(20);
    ::kill(static_cast<pid_t>(simulatorPid), SIGTERM);
    stage.Await(QStringLiteral("the line feed's red light"),
                [&watch] { return !watch.isActive(); });
}
