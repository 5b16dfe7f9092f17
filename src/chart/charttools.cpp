// The chart window's reading aids: the crosshair with its tool label, the magnifier, the data
// panel, the last-price label painted after every draw, and clicks on the chart's panes.

#include <QAction>
#include <QComboBox>
#include <QLocale>
#include <QScrollBar>

#include <algorithm>

#include "chart/chartaxischoices.h"
#include "chart/projectionscorepanels.h"
#include "chart/qvchart.h"
#include "chart/rangeeditor.h"
#include "plot/formatfloat.h"
#include "plot/qvannotation.h"
#include "plot/qvaxis.h"
#include "plot/qvcandleseries.h"
#include "plot/qvcursortool.h"
#include "plot/qvfunctionseries.h"
#include "plot/qvlineseries.h"
#include "plot/qvmagnifier.h"
#include "plot/qvplot.h"
#include "widgets/colorbox.h"
#include "widgets/commandbar.h"
#include "widgets/rangespinbox.h"
#include "widgets/ribbon.h"

namespace {

const QString kCrosshair = QStringLiteral("Crosshair");
const QString kValueFormat = QStringLiteral("0.0000");
const QString kLastPriceFormat = QStringLiteral("0.####");
constexpr int kCrosshairWidth = 2;
constexpr int kScopeSize = 12;
constexpr int kScopeLineLength = 20;
constexpr int kToolLabelPixels = 12;
constexpr int kToolLabelMargin = 12;
constexpr int kDataPanelLeft = 5;
constexpr int kDataPanelTop = 20;
constexpr int kWideChart = 600;
const QColor kRisingLabel = Qt::green;
const QColor kFallingLabel = Qt::red;

// Shortest text that reads back as the same double, in the user's locale: 1.5 becomes "1.5", or
// "1,5" where the comma is the decimal mark.
QString Number(double value) {
    return QLocale().toString(value, 'g', QLocale::FloatingPointShortest);
}

// Refills a list of axis titles and selects one entry. An index of -1 leaves no entry selected.
void FillAxisList(QComboBox* list, const QStringList& titles, int current) {
    list->clear();
    list->addItems(titles);
    list->setCurrentIndex(current);
}

}  // namespace

void TfrmChart::BuildTools() {
    toolCrosshair_ = new TQVCursorTool(*chartQV_);
    toolCrosshair_->SetPen({Qt::black, kCrosshairWidth, Qt::SolidLine});
    toolCrosshair_->SetScopeSize(kScopeSize);
    toolCrosshair_->SetFollowMouse(true);
    connect(toolCrosshair_, &TQVCursorTool::Moved, this, &TfrmChart::CrosshairMoved);

    toolMagnify_ = new TQVMagnifier(*chartQV_);
    // A 150 by 150 pixel magnifier. CentreMagnifier halves this size to place it around the plot's
    // centre.
    toolMagnify_->SetSize({150, 150});
    toolMagnify_->SetMagnificationPercent(50);
    toolMagnify_->SetCircular(true);

    toolAnnTools_ = new TQVAnnotation(*chartQV_);
    toolAnnTools_->SetBackground(Qt::transparent);
    toolAnnTools_->SetFrame(TQVFrameStyle::None);
    QFont bold = toolAnnTools_->Font();
    bold.setBold(true);
    bold.setPixelSize(kToolLabelPixels);
    toolAnnTools_->SetFont(bold);
    toolAnnTools_->SetTextColor(Qt::blue);
    toolAnnTools_->SetAlignment(Qt::AlignRight);
    toolAnnTools_->SetMargins({kToolLabelMargin, 0, kToolLabelMargin, 0});
    toolAnnTools_->SetText(QStringLiteral("Tool"));

    toolAnnDataBar_ = new TQVAnnotation(*chartQV_);
    toolAnnDataBar_->SetFrame(TQVFrameStyle::LoweredBevel);
    toolAnnDataBar_->SetPosition(kDataPanelLeft, kDataPanelTop);
    toolAnnDataBar_->SetMargins({20, 10, 20, 10});
    toolAnnDataBar_->SetAlignment(Qt::AlignHCenter);
    // \r separates the lines of the annotation text. This is the same layout UpdateDataPanel
    // writes once a bar is known.
    toolAnnDataBar_->SetText(QStringLiteral("Date/Time:\rOpen:\rHigh:\rLow:\rClose:\rVolume:"));

    scorePanels_ = std::make_unique<TQVProjectionScorePanels>(*chartQV_);
    // AfterDraw drives the last-price label, the data panel, the trend-line visibility and the
    // label placement after every draw.
    connect(chartQV_, &TQVPlot::AfterDraw, this, &TfrmChart::ChartAfterDraw);
    connect(chartQV_, &TQVPlot::BackgroundClicked, this, &TfrmChart::ChartClickedBackground);
}

void TfrmChart::ConnectToolCommands() {
    ConnectTrendLineCommands();
    const TQVChartCommands& c = cmd_;
    connect(c.btnToolCursor, &QAction::toggled, this, &TfrmChart::CrosshairToggled);
    // Hide unchecks the cursor button, and its toggled signal then runs CrosshairToggled(false).
    connect(c.btnCrosshairHide, &QAction::triggered, this,
            [this] { cmd_.btnToolCursor->setChecked(false); });
    connect(c.cbAxisCrosshair, &QComboBox::activated, this, [this](int index) {
        // The list's own titles are passed back, so the index is read against the choices exactly
        // as CrosshairToggled filled them.
        QStringList entries;
        for (int i = 0; i < cmd_.cbAxisCrosshair->count(); ++i) {
            entries.append(cmd_.cbAxisCrosshair->itemText(i));
        }
        toolCrosshair_->SetSeries(
            AxisChoices::SeriesAt(entries, index, PriceSeries(), view_->PaneBoxes()));
    });
    connect(c.cbColorCrosshair, &TQVColorBox::ColorChosen, this, [this](const QColor& color) {
        TQVPen pen = toolCrosshair_->Pen();
        pen.Color = color;
        toolCrosshair_->SetPen(pen);
    });
    ConnectRangeEditor(
        this, c.spinWidthCrosshair, [this] { return toolCrosshair_->Pen().Width; },
        [this](int width) {
            TQVPen pen = toolCrosshair_->Pen();
            pen.Width = width;
            toolCrosshair_->SetPen(pen);
        });
    connect(c.cbCrosshairStyle, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0) {
            return;
        }
        // The style list's entries must be in TQVCursorStyle's order, because the index is cast
        // straight to that enum.
        const auto style = static_cast<TQVCursorStyle>(index);
        toolCrosshair_->SetStyle(style);
        const bool scope = style == TQVCursorStyle::Scope || style == TQVCursorStyle::ScopeOnly;
        // Only the two scope styles get line lengths of kScopeLineLength. Every other style gets
        // 0.
        toolCrosshair_->SetLineLengths(scope ? kScopeLineLength : 0, scope ? kScopeLineLength : 0);
    });
    connect(c.btnCrosshairMouse, &QAction::toggled, this,
            [this](bool down) { toolCrosshair_->SetFollowMouse(down); });
    connect(c.btnToolMagnify, &QAction::toggled, this, [this](bool down) {
        toolMagnify_->SetActive(down);
        // CentreMagnifier returns at once when the magnifier was just switched off.
        CentreMagnifier();
    });
    connect(c.btnToolDataPanel, &QAction::toggled, this, [this](bool down) {
        toolAnnDataBar_->SetActive(down);
        // -1 makes the panel show the bar at the view's shown index.
        UpdateDataPanel(-1);
    });
}

void TfrmChart::ShowFrameBar(const QString& name, bool shown) {
    // The bars and the ribbon belong to the host and are shared by all charts. Only the active
    // chart may change them, so a call from a chart in the background does nothing.
    if (host_.ActiveChart() == this) {
        host_.Bars().SetShown(name, shown);
    }
}

void TfrmChart::ActivateFrameTab(const QString& caption) {
    if (host_.ActiveChart() != this) {
        return;
    }
    TQVRibbon& ribbon = host_.Ribbon();
    if (!ribbon.IsTabVisible(caption)) {
        ribbon.SetTabVisible(caption, true);
    }
    ribbon.ActivateTab(caption);
}

void TfrmChart::CrosshairToggled(bool down) {
    TQVCursorTool& cursor = *toolCrosshair_;
    // A cursor not yet bound to a series starts on the price line.
    if (!cursor.Series()) {
        cursor.SetSeries(PriceSeries());
    }
    cursor.SetActive(down);
    if (down) {
        const QList<TQVPaneBox> boxes = view_->PaneBoxes();
        const QStringList titles = AxisChoices::Titles(*PriceSeries(), boxes);
        int current = AxisChoices::IndexOf(titles, cursor.Series(), PriceSeries(), boxes);
        // -1 when the cursor's series is no longer among the choices, e.g. because its box was
        // removed. The cursor then goes back to the price line, entry 0.
        if (current < 0) {
            cursor.SetSeries(PriceSeries());
            current = 0;
        }
        FillAxisList(cmd_.cbAxisCrosshair, titles, current);
        cmd_.cbColorCrosshair->SetColor(cursor.Pen().Color);
        cmd_.spinWidthCrosshair->ShowValue(cursor.Pen().Width);
        cmd_.cbCrosshairStyle->setCurrentIndex(static_cast<int>(cursor.Style()));
        cmd_.btnCrosshairMouse->setChecked(cursor.FollowMouse());
        SetToolLabelText(kCrosshair);
    } else {
        SetToolLabelText(QString());
    }
    ShowFrameBar(QStringLiteral("Crosshair Cursor"), down);
    toolAnnTools_->SetActive(down);
    PlaceLabels();
    ActivateFrameTab(down ? QStringLiteral("Edit") : QStringLiteral("Chart"));
}

void TfrmChart::CrosshairMoved(double x, double y, int /*index*/) {
    // The bar under the cursor: a box's line may start bars after the candles, so the index of
    // its point is not the candle's.
    const TQVSeries& candle = *series_.candle;
    // A negative index means no bar is near x, and the label is left empty.
    const int bar = candle.NearestIndex(x);
    const QString label = bar >= 0 ? candle.Label(bar) : QString();
    const QString value = FormatFloat(kValueFormat, y);
    // Horizontal shows only the value and Vertical only the bar. Any other style shows both, e.g.
    // "Crosshair - <bar label> : <value>".
    switch (toolCrosshair_->Style()) {
        case TQVCursorStyle::Horizontal:
            SetToolLabelText(kCrosshair + QStringLiteral(" - ") + value);
            break;
        case TQVCursorStyle::Vertical:
            SetToolLabelText(kCrosshair + QStringLiteral(" - ") + label);
            break;
        default:
            SetToolLabelText(kCrosshair + QStringLiteral(" - ") + label + QStringLiteral(" : ") +
                             value);
            break;
    }
}

void TfrmChart::SetToolLabelText(const QString& text) {
    // Runs on every cursor move. Re-placing the labels is skipped while the text is unchanged.
    if (toolAnnTools_->Text() == text) {
        return;
    }
    toolAnnTools_->SetText(text);
    panes_.PlaceLabels({}, toolAnnTools_);
}

void TfrmChart::CentreMagnifier() {
    if (!toolMagnify_->Active()) {
        return;
    }
    const QRect area = chartQV_->PlotArea();
    const QPoint centre = area.center();
    // The magnifier is centred on the plot area: a centre of (400, 300) with a 150 by 150 size
    // gives the position (325, 225).
    toolMagnify_->SetPosition(centre.x() - toolMagnify_->Size().width() / 2,
                              centre.y() - toolMagnify_->Size().height() / 2);
}

void TfrmChart::UpdateDataPanel(int position) {
    TQVAnnotation& panel = *toolAnnDataBar_;
    if (!panel.Active()) {
        return;
    }
    const TQVSeries* price = PriceSeries();
    if (price->Count() == 0) {
        panel.SetText(QStringLiteral("No Data!"));
        return;
    }
    // -1 means the shown bar, and the result is clamped into the series. With 100 bars, a position
    // of 250 gives bar 99 and -5 gives bar 0.
    const int p =
        std::clamp(position < 0 ? view_->ShownBarIndex() : position, 0, price->Count() - 1);
    QString text = QStringLiteral("Date/Time: ") + price->Label(p);
    // Open, High and Low appear only when the price is drawn as candles. A line style shows the
    // date and Close alone.
    if (price == series_.candle) {
        const TQVOhlc bar = series_.candle->Ohlc(p);
        text += QStringLiteral("\rOpen: ") + Number(bar.Open) + QStringLiteral("\rHigh: ") +
                Number(bar.High) + QStringLiteral("\rLow: ") + Number(bar.Low);
    }
    text += QStringLiteral("\rClose: ") + Number(price->Y(p));
    panel.SetText(text);
}

void TfrmChart::UpdateLastPriceLabel(int position) {
    const TQVSeries& line = *series_.line;
    const double value = line.Y(position);
    // The first bar has no bar before it: it is measured against its own open, as its candle is.
    const double before = position > 0                         ? line.Y(position - 1)
                          : position < series_.candle->Count() ? series_.candle->Ohlc(position).Open
                                                               : value;
    TQVAxisLabel label;
    label.Value = value;
    label.Text = FormatFloat(kLastPriceFormat, value);
    // A bar equal to the one before counts as falling and is red. A first bar with no candle is
    // measured against itself and is therefore red too.
    label.Background = value > before ? kRisingLabel : kFallingLabel;
    label.TextColor = Qt::white;
    label.Bold = true;
    // Charts at least kWideChart pixels wide get an 11-point label, narrower ones 10 points.
    label.PointSize = chartQV_->width() >= kWideChart ? 11 : 10;
    // Called while the chart draws: the axis paints its labels after this, in the same draw.
    TQVAxis& axis = *series_.fourierAxis;
    // Clearing first leaves exactly one custom label on the axis after each draw.
    axis.ClearCustomLabels();
    axis.AddCustomLabel(label);
}

void TfrmChart::ChartAfterDraw() {
    const int p = view_->ShownBarIndex();
    if (p >= 0) {
        UpdateLastPriceLabel(p);
        UpdateDataPanel(p);
    } else if (!series_.fourierAxis->CustomLabels().isEmpty()) {
        series_.fourierAxis->ClearCustomLabels();
    }
    // Trend lines are synced before the labels and score panels are placed, all within the same
    // draw.
    SyncTrendLineVisibility();
    PlaceLabels();
    scorePanels_->Place();
}

void TfrmChart::ChartClickedBackground(Qt::MouseButton /*button*/, QPoint point) {
    // While a tool mode is on, background clicks belong to that tool and are ignored here.
    if (toolMode_ != TQVToolMode::None) {
        return;
    }
    ForgetSelectedLine();
    ShowFrameBar(QStringLiteral("Price Chart"), false);
    ShowFrameBar(QStringLiteral("Trend Line"), false);
    const TQVAxis& price = *chartQV_->RightAxis();
    // The price pane is found by the pixel span of the right axis, top to bottom inclusive.
    if (point.y() >= price.StartPixel() && point.y() <= price.EndPixel()) {
        // An overlay's line gets the click first. Only a click that hits no overlay selects the
        // price chart itself.
        if (!indicators_->TakeOverlayClick()) {
            ShowFrameBar(QStringLiteral("Price Chart"), true);
            ActivateFrameTab(QStringLiteral("Edit"));
        }
        return;
    }
    // The first visible box whose axis spans the click selects its indicator's entry by series
    // title. A click in no pane only deselects and hides the two bars.
    for (const TQVPaneBox& box : view_->PaneBoxes()) {
        if (box.visible && point.y() >= box.vertAxis->StartPixel() &&
            point.y() <= box.vertAxis->EndPixel()) {
            indicators_->SelectEntryTitled(box.series->Title());
            ActivateFrameTab(QStringLiteral("Edit"));
            return;
        }
    }
}
