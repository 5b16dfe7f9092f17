/*
 * Adds two dock panels to the given main window, left and right, each holding a read-only grid
 * whose model has Symbol and Name headers and no rows. The right-hand panel also holds a progress
 * bar that starts hidden. Create returns both dock pointers by value, owned by the window through
 * Qt parenting, and Hide hides both docks.
 */
#include "mainwindow/watchpanels.h"

#include <QDockWidget>
#include <QHeaderView>
#include <QMainWindow>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The model is parented to the widget given, so it goes with it. Stretching the last section lets
// the final column fill the grid's width.
QTableView* EmptyGrid(const QStringList& columns, QWidget* parent) {
    auto* model = new QStandardItemModel(0, static_cast<int>(columns.size()), parent);
    model->setHorizontalHeaderLabels(columns);
    auto* grid = new QTableView(parent);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

}  // namespace

TQVWatchPanels TQVWatchPanels::Create(QMainWindow* window) {
    TQVWatchPanels panels;
    panels.watchlist = new QDockWidget(QStringLiteral("Watchlist"), window);
    // QMainWindow::saveState and restoreState tell docks apart by their object names.
    panels.watchlist->setObjectName(QStringLiteral("Watchlist"));
    panels.watchlist->setWidget(
        EmptyGrid({QStringLiteral("Symbol"), QStringLiteral("Name")}, panels.watchlist));
    window->addDockWidget(Qt::LeftDockWidgetArea, panels.watchlist);

    panels.superScan = new QDockWidget(QStringLiteral("SuperScan"), window);
    panels.superScan->setObjectName(QStringLiteral("SuperScan"));
    auto* content = new QWidget(panels.superScan);
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(EmptyGrid({QStringLiteral("Symbol"), QStringLiteral("Name")}, content));
    auto* progress = new QProgressBar(content);
    progress->hide();
    layout->addWidget(progress);
    panels.superScan->setWidget(content);
    window->addDockWidget(Qt::RightDockWidgetArea, panels.superScan);
    return panels;
}

void TQVWatchPanels::Hide() {
    watchlist->hide();
    superScan->hide();
}
