#pragma once

#include <QList>
#include <QObject>
#include <QPoint>

#include <memory>

class QAction;
class QComboBox;
class TfrmChart;
class TQVAnnotation;
class TQVColorBox;
class TQVCommandBar;
class TQVCursorTool;
class TQVMagnifier;
class TQVRangeSpinBox;
class TQVTrendLineController;

// The reading aids' switches on the chart's "Chart Tools" bar (after the trend-line switch) and
// their bars: "Crosshair Cursor" (the crosshair's pane, pen, style and whether it follows the
// mouse) and "Magnifier" (no items).
struct TQVToolCommands {
    QAction* btnToolCursor = nullptr;
    QAction* btnToolDataPanel = nullptr;
    QAction* btnToolMagnify = nullptr;
    TQVCommandBar* tbarCrosshair = nullptr;
    QComboBox* cbAxisCrosshair = nullptr;
    QAction* btnCrosshairHide = nullptr;
    TQVColorBox* cbColorCrosshair = nullptr;
    TQVRangeSpinBox* spinWidthCrosshair = nullptr;
    QComboBox* cbCrosshairStyle = nullptr;
    QAction* btnCrosshairMouse = nullptr;
    TQVCommandBar* tbarMagnifier = nullptr;
};

// The chart window's drawing and reading aids: the trend lines (their own controller), the
// crosshair with its tool label, the magnifier, the data panel, the last-price label painted
// after every draw, and clicks on the chart's panes.
class TQVToolsController : public QObject {
    Q_OBJECT
  public:
    // Puts the tool switches on the chart's "Chart Tools" bar, after what is there.
    explicit TQVToolsController(TfrmChart& chart);
    ~TQVToolsController() override;

    const TQVToolCommands& Commands() const { return cmd_; }
    // "Trend Line", "Crosshair Cursor" and "Magnifier".
    QList<TQVCommandBar*> Bars() const;
    // The tool switches follow whether the chart shows bars.
    void EnableCommands(bool enabled);
    TQVTrendLineController& TrendLines() const { return *trendLines_; }

    // While the data panel is shown: the prices of the price series' point at position, or of
    // the last bar in view for -1.
    void UpdateDataPanel(int position);
    void CentreMagnifier();
    TQVCursorTool& Crosshair() const { return *crosshair_; }
    TQVMagnifier& Magnifier() const { return *magnifier_; }
    // The tool label at the chart's top right ("Crosshair - ...") and the data panel.
    TQVAnnotation& ToolLabel() const { return *toolLabel_; }
    TQVAnnotation& DataPanel() const { return *dataPanel_; }

  private:
    void BuildTools();
    void ConnectCommands();
    // The crosshair and the magnifier as the model has them.
    void FollowToolState();
    // The last-price label, set before a draw so that the draw shows it with its tick.
    void ChartBeforeDraw();
    void ChartAfterDraw();
    void UpdateLastPriceLabel(int position);
    void ChartClickedBackground(Qt::MouseButton button, QPoint point);
    void CrosshairToggled(bool down);
    void CrosshairMoved(double x, double y, int index);
    void SetToolLabelText(const QString& text);

    TfrmChart& chart_;
    // Made first: its switch leads the tool switches.
    std::unique_ptr<TQVTrendLineController> trendLines_;
    TQVToolCommands cmd_;
    TQVCursorTool* crosshair_ = nullptr;
    TQVMagnifier* magnifier_ = nullptr;
    TQVAnnotation* toolLabel_ = nullptr;
    TQVAnnotation* dataPanel_ = nullptr;
};
