#include "chart/qvchart.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QVBoxLayout>

#include "base/platform/platform.h"
#include "widgets/chartwindowlist.h"
#include "widgets/commandbar.h"
#include "widgets/ribbon.h"
#include "widgets/ribbonicons.h"

namespace {

const QString kNewChart = QStringLiteral("New Chart");

}  // namespace

TfrmChart::TfrmChart(TQVChartHost& host, TQVChartEnvironment& env)
    : host_(host), env_(env), cmd_(TQVChartCommands::Create(this)), lblTitle_(new QLabel) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(RibbonIcons::NewChart());
    host_.PlaceNewChart(*this);

    // The chart's drawing area: a white page under a one-line bold title.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("chartQV"));
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Qt::white);
    page->setPalette(palette);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 4, 6, 4);
    QFont bold = lblTitle_->font();
    bold.setBold(true);
    lblTitle_->setFont(bold);
    lblTitle_->setParent(page);
    layout->addWidget(lblTitle_);
    layout->addStretch(1);
    setWidget(page);

    tabText_ = captionText_ = kNewChart;
    setWindowTitle(kNewChart);
    host_.ChartList().Add(this, kNewChart);
    ConnectCommands();
}

TfrmChart::~TfrmChart() {
    host_.ChartDestroying(this);
    host_.ChartList().Remove(this);
    host_.RequestLayout();
}

void TfrmChart::ConnectCommands() {
    connect(cmd_.intervalGroup, &QActionGroup::triggered, this, [this](QAction* button) {
        SelectInterval(static_cast<TQVInterval>(button->data().toInt()));
    });
    connect(cmd_.btnIntervalDefault, &QAction::triggered, this, [this] {
        env_.SetDefInterval(interval_);
        UpdateDefaultIntervalButton();
    });
    for (const TQVFeedTraits& feed : env_.Feeds()) {
        connect(cmd_.SourceButton(feed.source), &QAction::triggered, this,
                [this, source = feed.source] { SelectSource(source); });
    }
    connect(cmd_.btnSourceDefault, &QAction::triggered, this, [this] {
        env_.SetDefDataSource(sourceKind_);
        cmd_.btnSourceDefault->setChecked(true);
    });
    connect(cmd_.btnDataRefresh, &QAction::triggered, this, &TfrmChart::ReloadChart);
    connect(cmd_.btnClose, &QAction::triggered, this, &QWidget::close);
    connect(cmd_.cbSecurity, &QComboBox::textActivated, this, &TfrmChart::SelectSymbol);
    connect(cmd_.cbSecurity->lineEdit(), &QLineEdit::returnPressed, this,
            &TfrmChart::SymbolReturnPressed);
}

void TfrmChart::SymbolReturnPressed() {
    // A listed symbol arrives through the box's activation; only unlisted text is taken here.
    const QString text = cmd_.cbSecurity->currentText();
    if (cmd_.cbSecurity->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
        SelectSymbol(text);
    }
}

QString TfrmChart::ChartTitle() const {
    return lblTitle_->text();
}

void TfrmChart::SetChartTitle(const QString& text) {
    lblTitle_->setText(text);
}

void TfrmChart::showEvent(QShowEvent* event) {
    // The window sets itself up before the area activates it.
    if (!shown_) {
        shown_ = true;
        FirstShown();
    }
    QMdiSubWindow::showEvent(event);
    if (activationPending_) {
        activationPending_ = false;
        Activated();
    }
}

void TfrmChart::FirstShown() {
    firstShow_ = true;
    TQVRibbon& ribbon = host_.Ribbon();
    ribbon.SetTabVisible(QStringLiteral("Chart"), true);
    ribbon.ActivateTab(QStringLiteral("Chart"));
    for (const TQVFeedTraits& feed : env_.Feeds()) {
        QAction* button = cmd_.SourceButton(feed.source);
        button->setVisible(true);
        button->setEnabled(env_.Active(feed.source));
    }
    SelectSource(env_.SourceFallback(env_.DefDataSource()));

    TQVBarManager& bars = host_.Bars();
    bars.SetShown(QStringLiteral("Zoom"), true);
    bars.SetShown(QStringLiteral("Chart Windows"), true);
    bars.SetShown(QStringLiteral("Scroll"), true);
}

void TfrmChart::Activated() {
    if (!shown_) {
        activationPending_ = true;
        return;
    }
    if (TQVBarSite* data = host_.Bars().Find(QStringLiteral("Data"))) {
        if (data->Caption() != cmd_.tbarData->Caption()) {
            data->SetCaption(cmd_.tbarData->Caption());
        }
    }
    host_.ChartList().SelectTab(this);
    TQVRibbon& ribbon = host_.Ribbon();
    if (ribbon.ActiveTabCaption() != QLatin1String("Chart")) {
        ribbon.ActivateTab(QStringLiteral("Chart"));
    }
    if (firstShow_) {
        firstShow_ = false;
        // The symbol list of the source chosen while the window was being shown.
        const QPointer<TfrmChart> self(this);
        RefreshSymbolList();
        if (self) {
            cmd_.cbSecurity->setFocus();
        }
    }
}

void TfrmChart::SelectSource(TQVDataSource kind) {
    if (!firstShow_ && kind == sourceKind_) {
        return;
    }
    sourceKind_ = kind;
    if (firstShow_) {
        if (QAction* button = cmd_.SourceButton(kind)) {
            button->setChecked(true);
        }
    }
    cmd_.btnSourceDefault->setChecked(env_.DefDataSource() == sourceKind_);
    UpdateIntervalButtons();

    tabText_ = captionText_ = kNewChart;
    UpdateCaptions();
    SetChartTitle(QStringLiteral("Please Select or Enter a Symbol...."));

    cmd_.cbSecurity->setEnabled(false);
    cmd_.cbSecurity->setEditText(QString());
    const QPointer<TfrmChart> self(this);
    SelectSymbol(QString());
    if (self && !firstShow_) {
        RefreshSymbolList();
    }
}

void TfrmChart::UpdateIntervalButtons() {
    // The intervals the source's feed serves; a source without a feed serves none.
    const TQVFeedTraits* feed = env_.Traits(sourceKind_);
    for (int interval = 0; interval < kIntervalCount; ++interval) {
        if (QAction* button = cmd_.intervalButtons[interval]) {
            button->setEnabled(feed && feed->Serves(static_cast<TQVInterval>(interval)));
        }
    }
}

TQVInterfaceData* TfrmChart::SourceInterface() const {
    return env_.Active(sourceKind_) ? env_.Interface(sourceKind_) : nullptr;
}

void TfrmChart::RefreshSymbolList() {
    const QPointer<TfrmChart> self(this);
    cmd_.cbSecurity->clear();
    const QPointer<TQVInterfaceData> index(SourceInterface());
    if (index) {
        // The index may still be loading; events are served meanwhile.
        while (!PumpUntil([&] { return !self || !index || !index->IndexLoading(); }, UINT32_MAX)) {
        }
        if (!self) {
            return;
        }
        if (index) {
            for (const TQVSymbolEntry& entry : index->IndexEntries()) {
                cmd_.cbSecurity->addItem(entry.Symbol);
            }
            cmd_.cbSecurity->setEnabled(true);
        }
        cmd_.cbSecurity->setEditText(QString());
    }
    const QString caption = DataSourceName(sourceKind_);
    cmd_.tbarData->SetCaption(caption);
    if (TQVBarSite* data = host_.Bars().Find(QStringLiteral("Data"))) {
        data->SetCaption(caption);
    }
    cmd_.cbSecurity->setFocus();
}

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
    symbol_ = text;
    securityName_.clear();
    securitySource_.clear();
    cmd_.btnIntervalNew->setText(symbol_);
    if (symbol_.isEmpty()) {
        SelectInterval(env_.DefInterval());
        return;
    }
    TQVSymbolEntry entry;
    if (!FindEntry(symbol_, entry)) {
        env_.Boxes().Show(MessageKind::Error, QStringLiteral("Symbol not found in index!"),
                          MessageButtons::Ok);
        return;
    }
    securityName_ = entry.Name;
    securitySource_ = entry.Folder;
    SelectInterval(interval_);
}

void TfrmChart::EnterSymbol(const QString& text) {
    cmd_.cbSecurity->setEditText(text);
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
    UpdatePointsLabel();
    LoadHistory();
    cmd_.btnIntervalNew->setChecked(false);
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
    button->setEnabled(!isDefault);
}

void TfrmChart::UpdatePointsLabel() {
    // Until price styles arrive the chart draws the closing-price line, counted in points.
    QString unit = QStringLiteral("Points");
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

void TfrmChart::ReloadChart() {
    LoadHistory();
}

void TfrmChart::LoadHistory() {
    if (symbol_.isEmpty()) {
        return;
    }
    const QString intervalText = QStringLiteral(" (") + IntervalName(interval_) + QLatin1Char(')');
    captionText_ = securityName_ != symbol_
                       ? symbol_ + QStringLiteral(" - ") + securityName_ + intervalText
                       : symbol_ + intervalText;
    tabText_ = symbol_ + QStringLiteral(" (") + IntervalShortCode(interval_) + QLatin1Char(')');
    UpdateCaptions();
    SetChartTitle(captionText_ + QStringLiteral(" - Requesting History...."));
    host_.SetStatusText(QStringLiteral("Requesting History...."));
}

void TfrmChart::UpdateCaptions() {
    setWindowTitle(captionText_);
    host_.ChartList().Rename(this, captionText_, tabText_);
}

void TfrmChart::closeEvent(QCloseEvent* event) {
    // The last chart to close takes the chart tools out of the frame.
    bool lastChart = true;
    if (const QMdiArea* area = mdiArea()) {
        for (const QMdiSubWindow* window : area->subWindowList()) {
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
        ribbon.ActivateTab(QStringLiteral("Home"));
    }
    QMdiSubWindow::closeEvent(event);
}
