#pragma once

#include <QPoint>
#include <QPointer>

#include "plot/qvplottool.h"

class TQVSeries;

// The crosshair: lines through a point of the plotting area, or a small circle (the scope) with
// short lines, drawn on the overlay layer. It reads values through the axes of its series. While
// it follows the mouse, every move inside the plotting area moves it and raises Moved with the x
// and y values under it and the index of the series point nearest in x (-1 without points).
// Line lengths of 0 draw across the whole plotting area. It is created inactive.
class TQVCursorTool : public TQVPlotTool {
    Q_OBJECT
  public:
    explicit TQVCursorTool(TQVPlot& plot);

    TQVSeries* Series() const { return series_; }
    void SetSeries(TQVSeries* series);
    TQVCursorStyle Style() const { return style_; }
    void SetStyle(TQVCursorStyle style);
    TQVPen Pen() const { return pen_; }
    void SetPen(const TQVPen& pen);
    int ScopeSize() const { return scopeSize_; }  // diameter of the circle in pixels
    void SetScopeSize(int pixels);
    int HorizontalLength() const { return horizontalLength_; }
    int VerticalLength() const { return verticalLength_; }
    void SetLineLengths(int horizontal, int vertical);
    bool FollowMouse() const { return followMouse_; }
    void SetFollowMouse(bool follow);

    QPoint Position() const { return position_; }
    // Puts the crosshair on a widget point and raises Moved.
    void MoveTo(QPoint point);
    double XValue() const;
    double YValue() const;
    int NearestIndex() const;

  signals:
    void Moved(double x, double y, int index);

  protected:
    void Paint(QPainter& painter) override;
    void MouseMoved(QMouseEvent& event, bool captured) override;
    std::optional<QRegion> Footprint(TQVToolLayer layer) const override;

  private:
    QPointer<TQVSeries> series_;
    TQVCursorStyle style_ = TQVCursorStyle::Both;
    TQVPen pen_{Qt::black, 1, Qt::SolidLine};
    int scopeSize_ = 12;
    int horizontalLength_ = 0;
    int verticalLength_ = 0;
    bool followMouse_ = true;
    QPoint position_;
};
