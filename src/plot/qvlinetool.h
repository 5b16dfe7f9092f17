#pragma once

#include <QList>
#include <QPointF>
#include <QPointer>

#include "plot/qvplottool.h"

class TQVSeries;

// A straight line in axis values (x: bar positions, y: values of the series' vertical axis).
struct TQVTrendLine {
    double X0 = 0;
    double Y0 = 0;
    double X1 = 0;
    double Y1 = 0;
    friend bool operator==(const TQVTrendLine&, const TQVTrendLine&) = default;
};

// Trend lines drawn against the axes of one series and clipped to its pane. While Drawing is
// on, a drag with the left button draws a new line (a rubber band on the overlay layer follows
// the mouse) and raises NewLine; while Selecting is on, a press near a line selects it and raises
// Selected. Both take the mouse, so they raise no background click. The lines are drawn with the
// series, so the magnifier shows them. It is created active; SetActive(false) hides it with its
// pane.
class TQVLineTool : public TQVPlotTool {
    Q_OBJECT
  public:
    static constexpr double SelectTolerance = 4;  // pixels

    explicit TQVLineTool(TQVPlot& plot, TQVSeries* series = nullptr);

    TQVSeries* Series() const { return series_; }
    void SetSeries(TQVSeries* series);
    TQVPen Pen() const { return pen_; }
    void SetPen(const TQVPen& pen);
    bool Drawing() const { return drawing_; }
    void SetDrawing(bool drawing);
    bool Selecting() const { return selecting_; }
    void SetSelecting(bool selecting);
    bool SelectNewLines() const { return selectNewLines_; }
    void SetSelectNewLines(bool select);

    const QList<TQVTrendLine>& Lines() const { return lines_; }
    int AddLine(const TQVTrendLine& line);
    void RemoveLine(int index);
    void RemoveLines();
    int SelectedIndex() const { return selected_; }  // -1: none
    void SetSelectedIndex(int index);

  signals:
    void NewLine(int index);
    void Selected(int index);

  protected:
    void Paint(QPainter& painter) override;
    void PaintOverlay(QPainter& painter) override;
    // Nothing on the overlay but while a line is dragged out.
    std::optional<QRegion> Footprint(TQVToolLayer layer) const override;
    bool MousePressed(QMouseEvent& event) override;
    void MouseMoved(QMouseEvent& event, bool captured) override;
    void MouseReleased(QMouseEvent& event) override;

  private:
    QPointF ToPixels(double x, double y) const;
    QPointF ToValues(QPointF pixel) const;
    int LineAt(QPointF point) const;
    QRect Pane() const;

    QPointer<TQVSeries> series_;
    TQVPen pen_{Qt::blue, 1, Qt::SolidLine};
    bool drawing_ = false;
    bool selecting_ = true;
    bool selectNewLines_ = true;
    QList<TQVTrendLine> lines_;
    int selected_ = -1;
    bool dragging_ = false;
    QPointF dragStart_;  // pixels
    QPointF dragEnd_;
};
