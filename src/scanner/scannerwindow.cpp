/*
 * Builds the scanner window and wires it to a TQVCycleScan that does the work. The constructor
 * lays out pickers, progress, filters and the table, then connects the scan's Started,
 * RowsArrived, RowsScored and Finished signals to slots that fill rows_ and update the progress
 * bar and status. The table views shown_, a filter model over rows_. A shown row must therefore be
 * mapped through SourceRow before reading rows_, as export and OpenRow do. RefreshSources and
 * SourceChosen rebuild the source, group and interval lists from the feed table, keeping earlier
 * choices where they still exist.
 */
#include "scanner/scannerwindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

#include "base/atomicfile.h"
#include "base/platform/platform.h"

namespace {

// Range and step of the bars picker; the start value taken from defaultBars_ is clamped into this
// range.
constexpr int kMinBars = 200;
constexpr int kMaxBars = 2000;
constexpr int kBarsStep = 100;

// Entries with an empty group get a readable caption in the combo. The item's data keeps the empty
// string for the request.
QString GroupCaption(const QString& group) {
    return group.isEmpty() ? QStringLiteral("(no group)") : group;
}

// A row of the window's top part: its widgets side by side, without margins.
QHBoxLayout* RowLayout(QWidget* row) {
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// A field with its caption before it, the caption's mnemonic going to the field.
void AddField(QHBoxLayout* layout, const QString& caption, QWidget* field, int stretch = 0) {
    auto* label = new QLabel(caption);
    label->setBuddy(field);
    layout->addWidget(label);
    layout->addWidget(field, stretch);
}

}  // namespace

TQVScannerWindow::TQVScannerWindow(TQVFeedTable& feeds, std::function<int()> defaultBars,
                                   QWidget* parent)
    : QWidget(parent, Qt::Window),
      feeds_(feeds),
      defaultBars_(std::move(defaultBars)),
      askSaveFile_([](QWidget* owner, const QString& path) {
          // The default asker is a file dialog; SetSaveFileAsker can replace it.
          return QFileDialog::getSaveFileName(owner, QStringLiteral("Export the Scan"), path,
                                              QStringLiteral("CSV files (*.csv)"));
      }),
      scan_(feeds, qMax(QThread::idealThreadCount(), 1)) {
    setObjectName(QStringLiteral("frmScanner"));
    setWindowTitle(QStringLiteral("Cycle Scanner"));
    resize(1440, 680);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildPickers());
    layout->addWidget(BuildProgress());
    layout->addWidget(BuildFilters());
    // BuildTable sets table_ rather than returning it, so it must run before table_ is added to
    // the layout.
    BuildTable();
    layout->addWidget(table_, 1);

    connect(&scan_, &TQVCycleScan::Started, this, &TQVScannerWindow::ScanStarted);
    connect(&scan_, &TQVCycleScan::RowsArrived, this, &TQVScannerWindow::RowsArrived);
    connect(&scan_, &TQVCycleScan::RowsScored, this, &TQVScannerWindow::RowsScored);
    connect(&scan_, &TQVCycleScan::Finished, this, &TQVScannerWindow::ScanFinished);
    // Runs last, once every widget and scan_ exist. It fills the source list, then the groups and
    // intervals, and enables or disables Scan.
    RefreshSources();
}

TQVScannerWindow::~TQVScannerWindow() = default;

QWidget* TQVScannerWindow::BuildPickers() {
    auto* row = new QWidget;
    QHBoxLayout* layout = RowLayout(row);
    source_ = new QComboBox;
    source_->setObjectName(QStringLiteral("cbScanSource"));
    group_ = new QComboBox;
    group_->setObjectName(QStringLiteral("cbScanGroup"));
    group_->setMinimumContentsLength(10);
    interval_ = new QComboBox;
    interval_->setObjectName(QStringLiteral("cbScanInterval"));
    bars_ = new QSpinBox;
    bars_->setObjectName(QStringLiteral("spinScanBars"));
    bars_->setRange(kMinBars, kMaxBars);
    bars_->setSingleStep(kBarsStep);
    // Without a defaultBars function the start is 900. The value is clamped: a Load setting of
    // 5000 gives 2000, and 50 gives 200.
    bars_->setValue(qBound(kMinBars, defaultBars_ ? defaultBars_() : 900, kMaxBars));
    bars_->setToolTip(QStringLiteral("The newest bars of each symbol to load and scan"));
    mode_ = new QComboBox;
    mode_->setObjectName(QStringLiteral("cbScanMode"));
    // Each item's data is the mode's ordinal, which Request casts back.
    for (const qv::TQVCycles mode : kScanModes) {
        const std::string_view name = qv::CyclesName(mode);
        mode_->addItem(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())),
                       static_cast<int>(mode));
    }
    scanButton_ = new QPushButton(QStringLiteral("Scan"));
    scanButton_->setObjectName(QStringLiteral("btnScan"));
    scanButton_->setToolTip(QStringLiteral("Load and scan every symbol of the group"));
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"));
    cancelButton_->setObjectName(QStringLiteral("btnScanCancel"));
    cancelButton_->setEnabled(false);

    AddField(layout, QStringLiteral("&Source:"), source_);
    AddField(layout, QStringLiteral("&Group:"), group_);
    AddField(layout, QStringLiteral("&Interval:"), interval_);
    AddField(layout, QStringLiteral("&Bars:"), bars_);
    AddField(layout, QStringLiteral("&Mode:"), mode_);
    layout->addStretch(1);
    layout->addWidget(scanButton_);
    layout->addWidget(cancelButton_);

    // activated fires only on a user's choice, not on setCurrentIndex from code, so RefreshSources
    // and SelectSource call SourceChosen themselves.
    connect(source_, &QComboBox::activated, this, &TQVScannerWindow::SourceChosen);
    connect(scanButton_, &QPushButton::clicked, this, &TQVScannerWindow::StartScan);
    connect(cancelButton_, &QPushButton::clicked, this, &TQVScannerWindow::CancelScan);
    return row;
}

QWidget* TQVScannerWindow::BuildProgress() {
    auto* row = new QWidget;
    QHBoxLayout* layout = RowLayout(row);
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("barScanProgress"));
    // A 0..1 range at 0 shows an empty bar; a 0..0 range would show a busy indicator instead.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setFormat(QString());  // until the first scan
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("lblScanStatus"));
    layout->addWidget(progress_, 1);
    layout->addWidget(status_, 1);
    return row;
}

QWidget* TQVScannerWindow::BuildFilters() {
    auto* row = new QWidget;
    QHBoxLayout* layout = RowLayout(row);
    filter_ = new QLineEdit;
    filter_->setObjectName(QStringLiteral("editScanFilter"));
    filter_->setPlaceholderText(QStringLiteral("Symbol, group or name"));
    filter_->setClearButtonEnabled(true);
    minBartels_ = new QDoubleSpinBox;
    minBartels_->setObjectName(QStringLiteral("spinScanMinBartels"));
    minBartels_->setRange(0, 100);
    minBartels_->setDecimals(0);
    minBartels_->setSingleStep(5);
    minBartels_->setSuffix(QStringLiteral(" %"));
    minBartels_->setToolTip(
        QStringLiteral("Show only symbols whose dominant cycle scores at least this much in the "
                       "Bartels test"));
    exportButton_ = new QPushButton(QStringLiteral("Export CSV..."));
    exportButton_->setObjectName(QStringLiteral("btnScanExport"));
    exportButton_->setToolTip(QStringLiteral("Save the rows shown as a CSV file"));
    AddField(layout, QStringLiteral("&Filter:"), filter_, 1);
    AddField(layout, QStringLiteral("Minimum Ba&rtels:"), minBartels_);
    layout->addStretch(1);
    layout->addWidget(exportButton_);
    // Filtering lives in shown_; typing or changing the minimum leaves rows_ untouched.
    connect(filter_, &QLineEdit::textChanged, &shown_, &TQVScanFilterModel::SetText);
    connect(minBartels_, &QDoubleSpinBox::valueChanged, &shown_,
            &TQVScanFilterModel::SetMinBartels);
    connect(exportButton_, &QPushButton::clicked, this, &TQVScannerWindow::ExportClicked);
    return row;
}

void TQVScannerWindow::BuildTable() {
    // shown_ filters rows_ and sorts by kSortRole rather than by the displayed text.
    shown_.setSourceModel(&rows_);
    shown_.setSortRole(TQVScanTableModel::kSortRole);
    table_ = new QTableView;
    table_->setObjectName(QStringLiteral("gridScan"));
    table_->setModel(&shown_);
    table_->setSortingEnabled(true);
    // Starts sorted by Strength, descending, so the strongest cycle shows first.
    table_->sortByColumn(static_cast<int>(TQVScanColumn::Strength), Qt::DescendingOrder);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setAlternatingRowColors(true);
    table_->setWordWrap(false);
    table_->verticalHeader()->setVisible(false);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->horizontalHeader()->setHighlightSections(false);
    // Wide enough for each caption and its sort mark; the name wider.
    for (int column = 0; column < kScanColumnCount; ++column) {
        const QString caption = ScanColumnCaption(static_cast<TQVScanColumn>(column));
        table_->setColumnWidth(column, table_->fontMetrics().horizontalAdvance(caption) + 28);
    }
    table_->setColumnWidth(static_cast<int>(TQVScanColumn::Name), 160);
    // Lets eventFilter catch Return and Enter in the table to open the current row.
    table_->installEventFilter(this);
    connect(table_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { OpenRow(index.row()); });
}

void TQVScannerWindow::RefreshSources() {
    // Read before clear() empties the combo. The same source is then re-selected if it is still
    // on, else the first. With no source on, the combo is empty and ChosenSource gives qvdsNone.
    const TQVDataSource kept = ChosenSource();
    source_->clear();
    for (const TQVFeedTraits& feed : feeds_.Feeds()) {
        if (feeds_.Active(feed.source)) {
            source_->addItem(feed.Name(), static_cast<int>(feed.source));
        }
    }
    const int at = source_->findData(static_cast<int>(kept));
    source_->setCurrentIndex(at >= 0 ? at : 0);
    // setCurrentIndex does not emit activated, so the groups and intervals are refilled here.
    SourceChosen();
}

bool TQVScannerWindow::SelectSource(TQVDataSource source) {
    const int at = source_->findData(static_cast<int>(source));
    if (at < 0) {
        return false;
    }
    source_->setCurrentIndex(at);
    SourceChosen();
    return true;
}

TQVDataSource TQVScannerWindow::ChosenSource() const {
    const QVariant data = source_->currentData();
    // No current item, as in an empty combo, gives qvdsNone.
    return data.isValid() ? DataSourceFromOrdinal(data.toInt(), qvdsNone) : qvdsNone;
}

void TQVScannerWindow::SourceChosen() {
    const TQVDataSource source = ChosenSource();
    // traits and data are null when no source is chosen; the group and interval loops below check
    // before use.
    const TQVFeedTraits* traits = feeds_.Traits(source);
    TQVInterfaceData* data = feeds_.Interface(source);

    // The group is kept by its shown text, so a group of the same name under the new source stays
    // chosen. Otherwise findText gives -1 and qMax picks All.
    const QString keptGroup = group_->currentText();
    group_->clear();
    // All, at index 0, has no item data; Request treats any index of 0 or less as all groups.
    group_->addItem(QStringLiteral("All"));
    if (data) {
        for (const QString& group : IndexGroups(data->IndexEntries())) {
            group_->addItem(GroupCaption(group), group);
        }
    }
    group_->setCurrentIndex(qMax(group_->findText(keptGroup), 0));

    const QVariant keptInterval = interval_->currentData();
    interval_->clear();
    for (int i = 0; traits && i < kIntervalCount; ++i) {
        const auto interval = static_cast<TQVInterval>(i);
        // Bi-monthly, quarterly and annual bars are never offered, even where the source serves
        // them.
        const bool offered =
            interval != qviBiMonthly && interval != qviQuarterly && interval != qviAnnually;
        if (offered && traits->Serves(interval)) {
            interval_->addItem(IntervalName(interval), i);
        }
    }
    int at = interval_->findData(keptInterval);
    // The kept interval is missing, for example when the new source lacks the old one's bars. In
    // that order, try daily, then 60-minute, then the first item.
    if (at < 0) {
        // Daily bars where the source has them, else hourly ones.
        at = interval_->findData(static_cast<int>(qviDaily));
        if (at < 0) {
            at = qMax(interval_->findData(static_cast<int>(qviMin60)), 0);
        }
    }
    interval_->setCurrentIndex(at);
    // During a scan the Scan button and status are left alone; ScanFinished sets them.
    if (!scan_.Running()) {
        scanButton_->setEnabled(data != nullptr);
        if (!data) {
            status_->setText(QStringLiteral("No data source is switched on."));
        }
    }
}

TQVScanRequest TQVScannerWindow::Request() const {
    TQVScanRequest request;
    request.source = ChosenSource();
    // An empty group combo (index -1) also counts as all groups.
    request.allGroups = group_->currentIndex() <= 0;
    request.group = request.allGroups ? QString() : group_->currentData().toString();
    request.interval = IntervalFromOrdinal(interval_->currentData().toInt(), qviDaily);
    request.bars = bars_->value();
    // mode_ holds only ordinals of kScanModes, added in BuildPickers.
    request.mode = static_cast<qv::TQVCycles>(mode_->currentData().toInt());
    return request;
}

void TQVScannerWindow::StartScan() {
    if (scan_.Running()) {
        return;
    }
    const TQVScanRequest request = Request();
    // The last scan's rows are cleared before Start. On failure the table stays empty, the status
    // reports the source as switched off and the source list is rebuilt.
    rows_.Clear();
    if (!scan_.Start(request)) {
        status_->setText(DataSourceName(request.source) + QStringLiteral(" is switched off."));
        RefreshSources();
    }
}

void TQVScannerWindow::CancelScan() {
    scan_.Cancel();
}

void TQVScannerWindow::ScanStarted(int total) {
    // Times the scan for the summary that ScanFinished shows.
    elapsed_.start();
    // Pickers and Scan are off, and Cancel is on, until ScanFinished.
    SetPickersEnabled(false);
    status_->setText(QStringLiteral("Scanning %1 symbols of the %2...")
                         .arg(total)
                         .arg(DataSourceName(scan_.Request().source)));
    ShowProgress();
}

void TQVScannerWindow::RowsArrived(const std::vector<TQVScanRow>& rows) {
    // Rows are appended as the scan delivers them; their projection scores come later through
    // RowsScored.
    rows_.Append(rows);
    ShowProgress();
}

void TQVScannerWindow::RowsScored(const std::vector<TQVScanRow>& rows) {
    rows_.Update(rows);
    ShowProgress();
}

void TQVScannerWindow::ShowProgress() {
    // The rows first, then the projection scores, which take longer.
    const int scores = scan_.Scored() + scan_.Scoring();
    // Counts scores only while running, after every symbol is done and with scores pending or
    // done. With 120 symbols all done, 30 scored and 10 scoring, it shows 30 of 40 projections
    // scored. With 80 done it shows 80 of 120 symbols.
    const bool scoring = scan_.Running() && scan_.Done() == scan_.Total() && scores > 0;
    progress_->setFormat(scoring ? QStringLiteral("%v of %m projections scored")
                                 : QStringLiteral("%v of %m symbols"));
    // qMax keeps the maximum at 1 or more, since a 0..0 range would show a busy bar.
    progress_->setRange(0, qMax(scoring ? scores : scan_.Total(), 1));
    progress_->setValue(scoring ? scan_.Scored() : scan_.Done());
}

void TQVScannerWindow::ScanFinished(bool cancelled) {
    SetPickersEnabled(true);
    ShowProgress();
    // Milliseconds to seconds, shown with one decimal.
    const double seconds = static_cast<double>(elapsed_.elapsed()) / 1000;
    status_->setText(cancelled ? QStringLiteral("Cancelled after %1 of %2 symbols.")
                                     .arg(scan_.Done())
                                     .arg(scan_.Total())
                               : QStringLiteral("%1 symbols scanned in %2 s.")
                                     .arg(scan_.Total())
                                     .arg(seconds, 0, 'f', 1));
    // A source switched off during the scan is dropped from the list only now, when the pickers
    // are usable again.
    if (feeds_.Interface(ChosenSource()) == nullptr) {
        RefreshSources();
    }
}

void TQVScannerWindow::SetPickersEnabled(bool enabled) {
    // Cancel is enabled exactly when the pickers and Scan are not.
    for (QWidget* picker : {static_cast<QWidget*>(source_), static_cast<QWidget*>(group_),
                            static_cast<QWidget*>(interval_), static_cast<QWidget*>(bars_),
                            static_cast<QWidget*>(mode_)}) {
        picker->setEnabled(enabled);
    }
    scanButton_->setEnabled(enabled);
    cancelButton_->setEnabled(!enabled);
}

bool TQVScannerWindow::ExportCsv(const QString& fileName, QString* error) const {
    std::vector<const TQVScanRow*> rows;
    for (int shown = 0; shown < shown_.rowCount(); ++shown) {
        // Taken in the filter model's order, so the file follows the table's current sort and
        // filter; SourceRow maps each row into rows_.
        rows.push_back(&rows_.Row(shown_.SourceRow(shown)));
    }
    // Written as UTF-8 through WriteFileAtomically, which receives error for the reason of a
    // failure.
    return WriteFileAtomically(fileName, ScanRowsCsv(rows).toUtf8(), error);
}

void TQVScannerWindow::ExportClicked() {
    const QString fileName =
        askSaveFile_(this, QDir::home().filePath(QStringLiteral("cycle-scan.csv")));
    if (fileName.isEmpty()) {
        return;
    }
    QString error;
    if (!ExportCsv(fileName, &error)) {
        Platform::Boxes().Show(MessageKind::Error,
                               QStringLiteral("The scan could not be saved to %1: %2")
                                   .arg(QDir::toNativeSeparators(fileName), error));
    }
}

void TQVScannerWindow::OpenRow(int shownRow) {
    // currentIndex().row() is -1 when no row is current; this check turns it away.
    if (shownRow < 0 || shownRow >= shown_.rowCount()) {
        return;
    }
    const TQVScanRow& row = rows_.Row(shown_.SourceRow(shownRow));
    // Uses the scan's request rather than the pickers, which may have changed since the scan ran.
    const TQVScanRequest& request = scan_.Request();
    emit OpenChartRequested(request.source, row.entry.Symbol, request.interval, request.mode);
}

void TQVScannerWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Picks up sources switched on or off while the window was hidden. It is skipped during a scan
    // so the disabled pickers keep their choice.
    if (!scan_.Running()) {
        RefreshSources();
    }
}

void TQVScannerWindow::closeEvent(QCloseEvent* event) {
    scan_.Cancel();
    QWidget::closeEvent(event);
}

bool TQVScannerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OpenRow(table_->currentIndex().row());
            // Consuming the key keeps the view from also handling it; other events pass on
            // unchanged.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
