// Arranging the chart windows by the layout mode, and the layout timer's one check for a later
// release.

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QStatusBar>
#include <QStyle>

#include "chart/qvchart.h"
#include "mainwindow/layoutgeometry.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/releasenotice.h"
#include "widgets/ribbon.h"

void TfrmMain::RequestLayout() {
    tmrLayout_.start();
}

void TfrmMain::LayoutTimerFired() {
    tmrLayout_.stop();
    if (env_.DefLayout() == LayoutMode::AutoTile) {
        ApplyLayout(LayoutMode::AutoTile);
    }
    if (upgradePending_) {
        // Cleared before the box opens, so a timer firing while it is open cannot ask again.
        upgradePending_ = false;
        ShowLaterReleaseNotice();
    }
}

void TfrmMain::ShowLaterReleaseNotice() {
    const ReleaseNotice::AboutFacts facts = env_.AboutFacts();
    if (ReleaseNotice::IsLaterRelease(facts.version, facts.latestVersion)) {
        env_.Boxes().Show(MessageKind::Information,
                          ReleaseNotice::LaterReleaseSentence(
                              facts.editionSuffix, ReleaseNotice::WebsiteHost(facts.website)),
                          MessageButtons::Ok);
    }
}

void TfrmMain::PlaceNewChart(QMdiSubWindow& chart) const {
    if (env_.DefLayout() == LayoutMode::AutoMax) {
        chart.setGeometry(AutoMaxChartRect());
    } else {
        chart.resize(LayoutGeometry::kStandardChartSize);
    }
}

QRect TfrmMain::AutoMaxChartRect() const {
    return LayoutGeometry::AutoMaxRect(size(), ribbon_->height(), statusBar()->height());
}

void TfrmMain::ApplyLayout(LayoutMode mode) {
    const LayoutMode previous = env_.DefLayout();
    const QList<TfrmChart*> charts = Charts();
    switch (mode) {
        case LayoutMode::Standard:
            if (previous == LayoutMode::AutoMax) {
                ArrangeCharts(ArrangeMode::Cascade);
                for (auto it = charts.crbegin(); it != charts.crend(); ++it) {
                    if ((*it)->isMaximized()) {
                        (*it)->showNormal();
                    }
                    (*it)->resize(LayoutGeometry::kStandardChartSize);
                }
                StackCascade();
            }
            break;
        case LayoutMode::AutoMax:
            if (previous != LayoutMode::AutoMax && !charts.isEmpty()) {
                // Maximising a child makes it the active one, so the active chart goes last
                // and stays active; the area keeps every chart it activates maximised.
                const QRect placement = AutoMaxChartRect();
                QList<TfrmChart*> order(charts.crbegin(), charts.crend());
                if (TfrmChart* active = ActiveChart(); order.removeOne(active)) {
                    order.append(active);
                }
                for (TfrmChart* chart : order) {
                    if (!chart->isMaximized() && !chart->isMinimized()) {
                        chart->setGeometry(placement);
                        chart->showMaximized();
                    }
                }
            }
            break;
        case LayoutMode::AutoTile:
            // A single chart is maximised, which is what tiling one window would end in.
            if (charts.size() == 1) {
                arrangement_ = ArrangeMode::TileVertical;
                if (!charts.front()->isMaximized()) {
                    charts.front()->showMaximized();
                }
            } else {
                ArrangeCharts(ArrangeMode::TileVertical);
            }
            break;
    }
    env_.SetDefLayout(mode);
    // Let the windows settle; a layout applied while doing so does not pump again.
    if (!applyingLayout_) {
        applyingLayout_ = true;
        QCoreApplication::processEvents();
        applyingLayout_ = false;
    }
}

QList<TfrmChart*> TfrmMain::ArrangedCharts(bool activeLast) const {
    // Minimised windows keep their place, as the desktop's own tiling leaves them.
    QList<TfrmChart*> charts;
    for (TfrmChart* chart : Charts()) {
        if (!chart->isMinimized()) {
            charts.append(chart);
        }
    }
    if (activeLast && charts.removeOne(ActiveChart())) {
        charts.append(ActiveChart());
    }
    return charts;
}

void TfrmMain::StackCascade() {
    for (TfrmChart* chart : ArrangedCharts(true)) {
        chart->raise();
    }
}

void TfrmMain::ArrangeCharts(ArrangeMode mode) {
    arrangement_ = mode;
    // In a cascade the active chart is the one in front, so it goes last and every title bar
    // shows.
    const QList<TfrmChart*> charts = ArrangedCharts(mode == ArrangeMode::Cascade);
    if (charts.isEmpty() || mode == ArrangeMode::None) {
        return;
    }
    const QRect area(QPoint(0, 0), mdiArea_->viewport()->size());
    const int count = static_cast<int>(charts.size());
    QVector<QRect> rects;
    if (mode == ArrangeMode::Cascade) {
        const QStyle* style = mdiArea_->style();
        const int step = style->pixelMetric(QStyle::PM_TitleBarHeight) +
                         style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
        rects = LayoutGeometry::CascadeRects(count, area, step);
    } else {
        rects = LayoutGeometry::TileRects(count, area, mode == ArrangeMode::TileVertical);
    }
    for (int i = 0; i < count; ++i) {
        if (charts[i]->isMaximized()) {
            charts[i]->showNormal();
        }
        charts[i]->setGeometry(rects[i]);
    }
    if (mode == ArrangeMode::Cascade) {
        StackCascade();
    }
}

void TfrmMain::AutoTileClicked() {
    if (cmd_.btnAutoTile->isChecked()) {
        cmd_.btnAutoMax->setChecked(false);
        ApplyLayout(LayoutMode::AutoTile);
    } else {
        ApplyLayout(LayoutMode::Standard);
    }
}

void TfrmMain::AutoMaxClicked() {
    if (cmd_.btnAutoMax->isChecked()) {
        cmd_.btnAutoTile->setChecked(false);
        ApplyLayout(LayoutMode::AutoMax);
    } else {
        ApplyLayout(LayoutMode::Standard);
    }
}
