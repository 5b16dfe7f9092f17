// The Cycle Scanner window, and the charts opened from its rows.

#include <QComboBox>
#include <QPointer>
#include <QTimer>

#include "chart/chartcommands.h"
#include "chart/chartdialogs.h"
#include "chart/indicatorkinds.h"
#include "chart/qvchart.h"
#include "chart/qvindicator.h"
#include "chart/qvindics.h"
#include "mainwindow/mainwindow.h"
#include "plot/qvseries.h"
#include "scanner/scannerwindow.h"

namespace {

// How often, and how long, a chart opened from the scanner is watched for its history.
constexpr int kShownPollMs = 50;
constexpr int kShownPolls = 1200;

// The position of the chart's first box of a kind that shows scans, or -1.
int ScanBox(TfrmChart& chart) {
    const TQVIndicBoxes& boxes = chart.Model().Boxes();
    for (int i = 0; i < boxes.Count(); ++i) {
        const TQVIndicator* def = boxes.Item(i).Indicator();
        if (def != nullptr && TQVIndicatorKinds::Of(def->Function).ShowsScans()) {
            return i;
        }
    }
    return -1;
}

}  // namespace

TQVScannerWindow& TfrmMain::Scanner() {
    if (!scanner_) {
        scanner_ = new TQVScannerWindow(
            env_, [this] { return env_.DataLoad(); }, this);
        scanner_->SetSaveFileAsker([](QWidget* parent, const QString& path) {
            return TQVChartDialogs::Get().SaveFileName(parent, QStringLiteral("Export the Scan"),
                                                       path, QStringLiteral("CSV files (*.csv)"));
        });
        connect(scanner_, &TQVScannerWindow::OpenChartRequested, this, &TfrmMain::OpenScannedChart);
    }
    return *scanner_;
}

void TfrmMain::ShowScanner() {
    TQVScannerWindow& scanner = Scanner();
    scanner.show();
    scanner.raise();
    scanner.activateWindow();
}

TfrmChart* TfrmMain::OpenScannedChart(TQVDataSource source, const QString& symbol,
                                      TQVInterval interval, qv::TQVCycles mode) {
    const QPointer<TfrmChart> chart(OpenChart(source, symbol, interval));
    if (chart) {
        ShowCyclesTrigWhenLoaded(chart, mode);
    }
    return chart;
}

void TfrmMain::ShowCyclesTrigWhenLoaded(TfrmChart* chart, qv::TQVCycles mode) {
    // The history may come later, and the template's indicators are built when it does: the
    // box is looked for after that. The watch ends with the chart.
    auto* watch = new QTimer(chart);
    watch->setInterval(kShownPollMs);
    connect(watch, &QTimer::timeout, chart, [chart, watch, mode, polls = 0]() mutable {
        if (chart->History().IsLoading() && ++polls < kShownPolls) {
            return;
        }
        watch->stop();
        watch->deleteLater();
        const TQVIndicatorKind* kind = TQVIndicatorKinds::ScanKind();
        if (chart->History().IsLoading() || chart->View().PriceSeries()->Count() == 0 ||
            kind == nullptr) {
            return;
        }
        // The template's box when it has one, else a new one; selected either way.
        const int box = ScanBox(*chart);
        if (box < 0) {
            chart->AddIndicator(kind->Code());
        } else {
            chart->RebuildIndicatorList(chart->Model().Overlays().Count() + box);
        }
        // The scan's mode is chosen as the user would choose it, in the kind's editor group.
        auto* modes = chart->Indicators().KindEditors().Editor<QComboBox>(kind->CyclesEditor());
        if (modes != nullptr) {
            const int entry = static_cast<int>(mode);
            modes->setCurrentIndex(entry);
            emit modes->activated(entry);
        }
    });
    watch->start();
}
