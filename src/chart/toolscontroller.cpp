/*
 * Builds and runs a chart window's drawing aids: the crosshair cursor with its bar of settings,
 * the magnifier, a label naming the active tool, the data panel of the shown bar's values, and the
 * coloured last-price label on the Fourier series' axis, while trend lines are handed to their own
 * controller. The crosshair and magnifier switches write the chart model, and the model's
 * ToolsChanged signal brings FollowToolState to show or hide those tools; the data panel switch
 * acts directly. Each draw of the plot runs ChartBeforeDraw, which sets the last-price label, and
 * ChartAfterDraw, which refreshes the data panel, trend-line visibility and label places. Clicks
 * on the plot's background open the price chart's bar or select the indicator of the box clicked.
 */
#include "chart/toolscontroller.h"

#include <QAction>
#include <QComboBox>
#include <QLocale>

#include <algorithm>

#include "chart/chartaxischoices.h"
#include "chart/chartmodel.h"
#include "chart/commandparts.h"
#include "chart/qvchart.h"
#include "chart/rangeeditor.h"
#include "chart/trendlinecontroller.h"
#include "plot/formatfloat.h"
#include "plot/qvannotation.h"
#include "plot/qvaxis.h"
#include "plot/qvcandleseries.h"
#include "plot/qvcursortool.h"
#include "plot/qvlineseries.h"
#include "plot/qvmagnifier.h"
#include "plot/qvplot.h"
#include "widgets/colorbox.h"
#include "widgets/commandbar.h"
#include "widgets/rangespinbox.h"

using namespace CommandParts;

namespace {

// The tool label's text while the crosshair is active, and the start of every text it shows as the
// cursor moves.
const QString kCrosshair = QStringLiteral("Crosshair");
// Title of the crosshair's bar, the name under which the frame shows and hides it.
const QString kCrosshairBar = QStringLiteral("Crosshair Cursor");
const QString kMagnifierBar = QStringLiteral("Magnifier");
// Crosshair values are formatted with this pattern, the last-price label with the next one.
const QString kValueFormat = QStringLiteral("0.0000");
const QString kLastPriceFormat = QStringLiteral("0.####");
constexpr int kCrosshairWidth = 2;
constexpr int kScopeSize = 12;
// Length given to the crosshair's lines in the two scope styles; every other style gets 0.
constexpr int kScopeLineLength = 20;
constexpr int kToolLabelPixels = 12;
constexpr int kToolLabelMargin = 12;
constexpr int kDataPanelLeft = 5;
constexpr int kDataPanelTop = 20;
// Charts at least this many pixels wide get an 11-point last-price label, narrower ones 10 points.
constexpr int kWideChart = 600;
// Background of the last-price label when the price is above the one before it; otherwise the
// falling colour is used.
const QColor kRisingLabel = Qt::green;
const QColor kFallingLabel = Qt::red;

// Creates the tools bar's three switches, disabled until EnableCommands turns them on, and the
// crosshair's settings bar; the magnifier's bar gets no items here.
TQVToolCommands CreateCommands(TQVCommandBar* tools, QWidget* owner) {
    TQVToolCommands c;
    c.btnToolCursor = Toggle(tools, QStringLiteral("Crosshair Cursor"),
                             QStringLiteral("Show or Hide the Crosshair Cursor"));
    c.btnToolDataPanel =
        Toggle(tools, QStringLiteral("Data Panel"), QStringLiteral("Show or Hide the Data Panel"));
    c.btnToolMagnify =
        Toggle(tools, QStringLiteral("Magnifier"), QStringLiteral("Show or Hide the Magnifier"));
    for (QAction* needsBars : {c.btnToolCursor, c.btnToolDataPanel, c.btnToolMagnify}) {
        needsBars->setEnabled(false);
    }

    c.tbarCrosshair = new TQVCommandBar(kCrosshairBar, kCrosshairBar, owner);
    c.cbAxisCrosshair = new QComboBox;
    c.cbAxisCrosshair->setMinimumWidth(130);
    Editor(c.tbarCrosshair, QStringLiteral("Axis:"), c.cbAxisCrosshair,
           QStringLiteral("Select the Axis for the Crosshair"));
    c.btnCrosshairHide = Command(c.tbarCrosshair, QStringLiteral("Hide"),
                                 QStringLiteral("Hide the Crosshair Cursor"));
    c.cbColorCrosshair = new TQVColorBox;
    Editor(c.tbarCrosshair, QStringLiteral("Colour:"), c.cbColorCrosshair,
           QStringLiteral("Set the Colour of the Crosshair Cursor"));
    c.spinWidthCrosshair = WidthEditor();
    Editor(c.tbarCrosshair, QStringLiteral("Width:"), c.spinWidthCrosshair,
           QStringLiteral("Set the Width of the Crosshair Cursor"));
    c.cbCrosshairStyle = new QComboBox;
    // The items follow the order of TQVCursorStyle, as the chosen index is cast to that type.
    c.cbCrosshairStyle->addItems({QStringLiteral("Horizontal"), QStringLiteral("Vertical"),
                                  QStringLiteral("Both"), QStringLiteral("Scope"),
                                  QStringLiteral("Scope Only")});
    Editor(c.tbarCrosshair, QStringLiteral("Style:"), c.cbCrosshairStyle,
           QStringLiteral("Select a Crosshair Style"));
    c.btnCrosshairMouse = Toggle(c.tbarCrosshair, QStringLiteral("Follow Mouse"),
                                 QStringLiteral("Crosshair Cursor will Follow the Mouse"));

    c.tbarMagnifier = new TQVCommandBar(kMagnifierBar, kMagnifierBar, owner);
    return c;
}

// Shortest text that reads back as the same value, in the default locale's format: with a point as
// separator, 1.5 gives "1.5" and 1.250 gives "1.25".
QString Number(double value) {
    return QLocale().toString(value, 'g', QLocale::FloatingPointShortest);
}

}  // namespace

// The commands go onto the chart's tools bar; the tools are built before the commands are
// connected to them.
TQVToolsController::TQVToolsController(TfrmChart& chart)
    : chart_(chart),
      trendLines_(std::make_unique<TQVTrendLineController>(chart)),
      cmd_(CreateCommands(chart.Commands().tbarTools, &chart)) {
    BuildTools();
    ConnectCommands();
}

TQVToolsController::~TQVToolsController() = default;

// The bars this controller adds to the window, the trend-line controller's bar first.
QList<TQVCommandBar*> TQVToolsController::Bars() const {
    return {trendLines_->Commands().tbarTrendLine, cmd_.tbarCrosshair, cmd_.tbarMagnifier};
}

// Only the switches on the tools bar follow enabled; the crosshair's own bar is shown only while
// the crosshair is active.
void TQVToolsController::EnableCommands(bool enabled) {
    trendLines_->EnableCommands(enabled);
    for (QAction* tool : {cmd_.btnToolCursor, cmd_.btnToolDataPanel, cmd_.btnToolMagnify}) {
        tool->setEnabled(enabled);
    }
}

// Creates the tools on the chart's plot: a black crosshair 2 pixels wide that follows the mouse, a
// round 150 by 150 pixel magnifier, a frameless bold blue tool label and a bevelled data panel at
// (5, 20) whose placeholder lines are separated by carriage returns. The plot's draw and click
// signals are connected last.
void TQVToolsController::BuildTools() {
    TQVPlot& plot = chart_.Chart();
    crosshair_ = new TQVCursorTool(plot);
    crosshair_->SetPen({Qt::black, kCrosshairWidth, Qt::SolidLine});
    crosshair_->SetScopeSize(kScopeSize);
    crosshair_->SetFollowMouse(true);
    connect(crosshair_, &TQVCursorTool::Moved, this, &TQVToolsController::CrosshairMoved);

    magnifier_ = new TQVMagnifier(plot);
    magnifier_->SetSize({150, 150});
    magnifier_->SetMagnificationPercent(50);
    magnifier_->SetCircular(true);

    toolLabel_ = new TQVAnnotation(plot);
    toolLabel_->SetBackground(Qt::transparent);
    toolLabel_->SetFrame(TQVFrameStyle::None);
    QFont bold = toolLabel_->Font();
    bold.setBold(true);
    bold.setPixelSize(kToolLabelPixels);
    toolLabel_->SetFont(bold);
    toolLabel_->SetTextColor(Qt::blue);
    toolLabel_->SetAlignment(Qt::AlignRight);
    toolLabel_->SetMargins({kToolLabelMargin, 0, kToolLabelMargin, 0});
    toolLabel_->SetText(QStringLiteral("Tool"));

    dataPanel_ = new TQVAnnotation(plot);
    dataPanel_->SetFrame(TQVFrameStyle::LoweredBevel);
    dataPanel_->SetPosition(kDataPanelLeft, kDataPanelTop);
    dataPanel_->SetMargins({20, 10, 20, 10});
    dataPanel_->SetAlignment(Qt::AlignHCenter);
    dataPanel_->SetText(QStringLiteral("Date/Time:\rOpen:\rHigh:\rLow:\rClose:\rVolume:"));

    connect(&plot, &TQVPlot::BeforeDraw, this, &TQVToolsController::ChartBeforeDraw);
    connect(&plot, &TQVPlot::AfterDraw, this, &TQVToolsController::ChartAfterDraw);
    connect(&plot, &TQVPlot::BackgroundClicked, this, &TQVToolsController::ChartClickedBackground);
}

void TQVToolsController::ConnectCommands() {
    const TQVToolCommands& c = cmd_;
    // The switches write the model; the tools follow it.
    TQVChartModel& model = chart_.Model();
    connect(c.btnToolCursor, &QAction::toggled, &model, &TQVChartModel::SetCrosshairShown);
    connect(c.btnToolMagnify, &QAction::toggled, &model, &TQVChartModel::SetMagnifierShown);
    connect(&model, &TQVChartModel::ToolsChanged, this, &TQVToolsController::FollowToolState);
    // Hide unchecks the switch, so hiding goes through the model just as turning the switch off
    // does.
    connect(c.btnCrosshairHide, &QAction::triggered, this,
            [this] { cmd_.btnToolCursor->setChecked(false); });
    // The chosen entry is mapped to the price series or to one of the panes' box series, which the
    // crosshair then follows.
    connect(c.cbAxisCrosshair, &QComboBox::activated, this, [this](int index) {
        crosshair_->SetSeries(AxisChoices::SeriesAt(AxisChoices::Entries(*cmd_.cbAxisCrosshair),
                                                    index, chart_.View().PriceSeries(),
                                                    chart_.View().PaneBoxes()));
    });
    connect(c.cbColorCrosshair, &TQVColorBox::ColorChosen, this, [this](const QColor& color) {
        TQVPen pen = crosshair_->Pen();
        pen.Color = color;
        crosshair_->SetPen(pen);
    });
    // The width editor reads the pen's width to show it and writes a new width back into a copy of
    // the pen.
    ConnectRangeEditor(
        this, c.spinWidthCrosshair, [this] { return crosshair_->Pen().Width; },
        [this](int width) {
            TQVPen pen = crosshair_->Pen();
            pen.Width = width;
            crosshair_->SetPen(pen);
        });
    // Index -1 comes when the list is emptied and is ignored. The scope styles get 20-pixel lines
    // and the others 0, so switching from Scope to Both sets the lengths back to 0.
    connect(c.cbCrosshairStyle, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0) {
            return;
        }
        const auto style = static_cast<TQVCursorStyle>(index);
        crosshair_->SetStyle(style);
        const bool scope = style == TQVCursorStyle::Scope || style == TQVCursorStyle::ScopeOnly;
        crosshair_->SetLineLengths(scope ? kScopeLineLength : 0, scope ? kScopeLineLength : 0);
    });
    connect(c.btnCrosshairMouse, &QAction::toggled, this,
            [this](bool down) { crosshair_->SetFollowMouse(down); });
    // The data panel has no model state: the switch shows or hides it and fills it at once, -1
    // standing for the shown bar.
    connect(c.btnToolDataPanel, &QAction::toggled, this, [this](bool down) {
        dataPanel_->SetActive(down);
        UpdateDataPanel(-1);
    });
}

// Acts only when a tool's shown state differs from the model's, so a ToolsChanged signal that
// leaves a tool as it is neither shows its bar again nor recentres the magnifier.
void TQVToolsController::FollowToolState() {
    const TQVToolState& tools = chart_.Model().Tools();
    if (crosshair_->Active() != tools.crosshair) {
        CrosshairToggled(tools.crosshair);
    }
    if (magnifier_->Active() != tools.magnifier) {
        magnifier_->SetActive(tools.magnifier);
        CentreMagnifier();
    }
}

// A cursor without a series is attached to the price series first. When shown, the axis list is
// filled and, if AxisChoices::Show reports failure, the cursor goes back to the price series; the
// editors then show the cursor's own pen, style and mouse setting. Either way the crosshair bar,
// the tool label and the Edit or Chart tab follow the new state.
void TQVToolsController::CrosshairToggled(bool down) {
    TQVCursorTool& cursor = *crosshair_;
    TQVSeries* price = chart_.View().PriceSeries();
    if (!cursor.Series()) {
        cursor.SetSeries(price);
    }
    cursor.SetActive(down);
    if (down) {
        if (!AxisChoices::Show(*cmd_.cbAxisCrosshair, cursor.Series(), *price,
                               chart_.View().PaneBoxes())) {
            cursor.SetSeries(price);
        }
        cmd_.cbColorCrosshair->SetColor(cursor.Pen().Color);
        cmd_.spinWidthCrosshair->ShowValue(cursor.Pen().Width);
        cmd_.cbCrosshairStyle->setCurrentIndex(static_cast<int>(cursor.Style()));
        cmd_.btnCrosshairMouse->setChecked(cursor.FollowMouse());
        SetToolLabelText(kCrosshair);
    } else {
        SetToolLabelText(QString());
    }
    chart_.Frame().ShowBar(kCrosshairBar, down);
    toolLabel_->SetActive(down);
    chart_.View().PlaceLabels();
    chart_.Frame().ActivateTab(down ? QStringLiteral("Edit") : QStringLiteral("Chart"));
}

void TQVToolsController::CrosshairMoved(double x, double y, int /*index*/) {
    // The bar under the cursor: a box's line may start bars after the candles, so the index of
    // its point is not the candle's.
    const TQVSeries& candle = *chart_.ChartSeries().candle;
    const int bar = candle.NearestIndex(x);
    // No nearest bar (-1) leaves the date part empty.
    const QString label = bar >= 0 ? candle.Label(bar) : QString();
    const QString value = FormatFloat(kValueFormat, y);
    // Horizontal shows only the value, Vertical only the bar's label, and every other style both,
    // as "Crosshair - <label> : <value>".
    switch (crosshair_->Style()) {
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

// Setting the same text again is skipped, so moves that keep the bar and the value do not place
// the labels again.
void TQVToolsController::SetToolLabelText(const QString& text) {
    if (toolLabel_->Text() == text) {
        return;
    }
    toolLabel_->SetText(text);
    chart_.Panes().PlaceLabels({}, toolLabel_);
}

// Does nothing while hidden. The magnifier's top left is the plot area's centre less half its
// size: a centre at (400, 300) and a 150 by 150 magnifier give (325, 225).
void TQVToolsController::CentreMagnifier() {
    if (!magnifier_->Active()) {
        return;
    }
    const QPoint centre = chart_.Chart().PlotArea().center();
    magnifier_->SetPosition(centre.x() - magnifier_->Size().width() / 2,
                            centre.y() - magnifier_->Size().height() / 2);
}

// A negative position stands for the shown bar, and the result is clamped to the price series:
// with 100 points, 250 gives 99 and a shown index of -1 gives 0. Open, high and low appear only
// when the price series is the candle series; any other price series shows its date and close.
void TQVToolsController::UpdateDataPanel(int position) {
    TQVAnnotation& panel = *dataPanel_;
    if (!panel.Active()) {
        return;
    }
    const TQVSeries* price = chart_.View().PriceSeries();
    if (price->Count() == 0) {
        panel.SetText(QStringLiteral("No Data!"));
        return;
    }
    const int p =
        std::clamp(position < 0 ? chart_.View().ShownBarIndex() : position, 0, price->Count() - 1);
    QString text = QStringLiteral("Date/Time: ") + price->Label(p);
    const TQVCandleSeries* candle = chart_.ChartSeries().candle;
    if (price == candle) {
        const TQVOhlc bar = candle->Ohlc(p);
        text += QStringLiteral("\rOpen: ") + Number(bar.Open) + QStringLiteral("\rHigh: ") +
                Number(bar.High) + QStringLiteral("\rLow: ") + Number(bar.Low);
    }
    text += QStringLiteral("\rClose: ") + Number(price->Y(p));
    panel.SetText(text);
}

// Colours the label by comparing the bar with the one before it, and only a strictly higher value
// is green: 10.5 after 10.0 is green, 10.5 after 10.5 red. When the candle series has no point at
// the first position, the value is compared with itself and the label is red.
void TQVToolsController::UpdateLastPriceLabel(int position) {
    const TQVChartSeries& series = chart_.ChartSeries();
    const TQVSeries& line = *series.line;
    const double value = line.Y(position);
    // The first bar has no bar before it: it is measured against its own open, as its candle is.
    const double before = position > 0                        ? line.Y(position - 1)
                          : position < series.candle->Count() ? series.candle->Ohlc(position).Open
                                                              : value;
    TQVAxisLabel label;
    label.Value = value;
    label.Text = FormatFloat(kLastPriceFormat, value);
    label.Background = value > before ? kRisingLabel : kFallingLabel;
    label.TextColor = Qt::white;
    label.Bold = true;
    label.PointSize = chart_.Chart().width() >= kWideChart ? 11 : 10;
    // Called before the chart draws: the axis draws the label and its tick in the same draw.
    TQVAxis& axis = *series.fourierAxis;
    // Clearing first leaves one label on the axis.
    axis.ClearCustomLabels();
    axis.AddCustomLabel(label);
}

// With no shown bar the axis is cleared only when it holds labels, so draws without a bar leave it
// untouched.
void TQVToolsController::ChartBeforeDraw() {
    const int p = chart_.View().ShownBarIndex();
    TQVAxis& lastPriceAxis = *chart_.ChartSeries().fourierAxis;
    if (p >= 0) {
        UpdateLastPriceLabel(p);
    } else if (!lastPriceAxis.CustomLabels().isEmpty()) {
        lastPriceAxis.ClearCustomLabels();
    }
}

// After each draw the data panel follows the shown bar, trend lines show or hide, and labels are
// placed for the finished layout.
void TQVToolsController::ChartAfterDraw() {
    const int p = chart_.View().ShownBarIndex();
    if (p >= 0) {
        UpdateDataPanel(p);
    }
    trendLines_->SyncVisibility();
    chart_.View().PlaceLabels();
}

// Ignored while a trend-line tool is in use. Otherwise the trend line is deselected and the price
// and trend-line bars are hidden; a click within the price axis's pixel span, bounds included,
// goes first to the indicators as an overlay click and otherwise opens the price chart's bar.
// Elsewhere the first visible box whose axis spans the click selects its indicator; a click
// outside all of them leaves the bars hidden.
void TQVToolsController::ChartClickedBackground(Qt::MouseButton /*button*/, QPoint point) {
    if (trendLines_->ToolMode() != TQVToolMode::None) {
        return;
    }
    trendLines_->Deselect();
    chart_.Frame().ShowBar(QStringLiteral("Price Chart"), false);
    chart_.Frame().ShowBar(QStringLiteral("Trend Line"), false);
    const TQVAxis& price = *chart_.Chart().RightAxis();
    if (point.y() >= price.StartPixel() && point.y() <= price.EndPixel()) {
        if (!chart_.Indicators().TakeOverlayClick()) {
            chart_.Frame().ShowBar(QStringLiteral("Price Chart"), true);
            chart_.Frame().ActivateTab(QStringLiteral("Edit"));
        }
        return;
    }
    for (const TQVPaneBox& box : chart_.View().PaneBoxes()) {
        if (box.visible && point.y() >= box.vertAxis->StartPixel() &&
            point.y() <= box.vertAxis->EndPixel()) {
            chart_.Indicators().SelectEntryTitled(box.series->Title());
            chart_.Frame().ActivateTab(QStringLiteral("Edit"));
            return;
        }
    }
}
