/*
 * Builds the Support Log tool window: a margin-free layout holding a three-column, read-only list
 * filled once from the log entries passed in. Rows are created first and inserted in one batch
 * with repaints off. The first two columns are then sized to their content, and the dialog is
 * centred on its parent.
 */
#include "app/supportlogwindow.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmLog::TfrmLog(const std::deque<TQVLogEntry>& entries, QWidget* parent)
    : QDialog(parent, Qt::Tool), lvLog_(new QTreeWidget(this)) {
    setWindowTitle(QStringLiteral("Support Log"));
    setSizeGripEnabled(true);
    resize(784, 308);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lvLog_);

    lvLog_->setColumnCount(3);
    lvLog_->setHeaderLabels(
        {QStringLiteral("Time"), QStringLiteral("Title"), QStringLiteral("Description")});
    lvLog_->header()->resizeSection(0, 125);
    lvLog_->header()->resizeSection(1, 160);
    lvLog_->header()->resizeSection(2, 475);
    lvLog_->setRootIsDecorated(false);
    lvLog_->setUniformRowHeights(true);
    lvLog_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvLog_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvLog_->setMouseTracking(true);
    lvLog_->setAlternatingRowColors(true);
    lvLog_->setStyleSheet(
        QStringLiteral("QTreeView::item { border-right: 1px solid #d0d0d0; "
                       "border-bottom: 1px solid #d0d0d0; }"));

    // Collecting the items first and inserting them in one call while updates are off avoids a
    // relayout and repaint for each row.
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(entries.size()));
    for (const TQVLogEntry& entry : entries) {
        rows.append(new QTreeWidgetItem({entry.time, entry.title, entry.description}));
    }
    lvLog_->setUpdatesEnabled(false);
    lvLog_->addTopLevelItems(rows);
    lvLog_->setUpdatesEnabled(true);
    // Time and title show whole; the description takes the rest.
    lvLog_->resizeColumnToContents(0);
    lvLog_->resizeColumnToContents(1);

    // Centres the dialog over the parent's geometry; without a parent the window keeps the
    // position the system gives it.
    if (parent) {
        move(parent->geometry().center() - rect().center());
    }
}
