#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include "chart/chartmodel.h"

class QAction;
class QComboBox;
class TfrmChart;
class TQVColorBox;
class TQVCommandBar;
class TQVLineTool;
class TQVRangeSpinBox;
class TQVSeries;

// The trend-line switch on the chart's "Chart Tools" bar and the "Trend Line" bar: the pane of
// the line being drawn, adding and removing, and the selected line's colour and width.
struct TQVTrendLineCommands {
    QAction* btnToolTrendLine = nullptr;
    TQVCommandBar* tbarTrendLine = nullptr;
    QComboBox* cbAxisTrendLine = nullptr;
    QAction* btnAddTrendLine = nullptr;
    QAction* btnRemoveTrendLine = nullptr;
    TQVColorBox* cbColorTrendLine = nullptr;
    TQVRangeSpinBox* spinWidthTrendLine = nullptr;
};

// The trend lines of a chart window: the tool mode that draws them, selecting one, its editors,
// and removing them. Each line tool lives on the chart's plot; the controller finds them there.
class TQVTrendLineController : public QObject {
    Q_OBJECT
  public:
    // Puts the trend-line switch on the chart's "Chart Tools" bar, after what is there.
    explicit TQVTrendLineController(TfrmChart& chart);
    ~TQVTrendLineController() override;

    const TQVTrendLineCommands& Commands() const { return cmd_; }
    // The switch follows whether the chart shows bars.
    void EnableCommands(bool enabled);

    TQVToolMode ToolMode() const;
    // Leaving the trend-line mode frees a trend line that was never drawn.
    void SetToolMode(TQVToolMode mode);
    // The trend line being drawn or the one selected last; nullptr for none.
    TQVLineTool* Selected() const;
    // Forgets the selected line, which shows no more handles.
    void Deselect();
    QList<TQVLineTool*> Lines() const;
    // A trend-line tool on series, which selects its lines when clicked.
    TQVLineTool* NewLine(TQVSeries* series);
    void RemoveTrendLines();
    // Runs while the chart draws: lines follow their pane's line, and go with a removed box.
    void SyncVisibility();

  private:
    void ConnectCommands();
    void Start();
    void Drawn();
    void LineSelected(TQVLineTool* line);
    void ShowPen(const TQVLineTool& line);
    void RemoveSelected();

    TfrmChart& chart_;
    TQVTrendLineCommands cmd_;
    QPointer<TQVLineTool> selected_;
};
