#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include "plot/qvplottool.h"

// A lens over the chart: shows the chart under it enlarged, drawn on the overlay layer from an
// image of the last full draw, so moving it never redraws the series. The mouse drags it (a hand
// cursor shows over it). It is created inactive, 150 x 150 pixels, 50 % larger.
class TQVMagnifier : public TQVPlotTool {
    Q_OBJECT
  public:
    explicit TQVMagnifier(TQVPlot& plot);

    QSize Size() const { return size_; }
    void SetSize(QSize size);
    // How much larger the chart shows, in percent (50: one and a half times).
    int MagnificationPercent() const { return percent_; }
    void SetMagnificationPercent(int percent);
    bool Circular() const { return circular_; }
    void SetCircular(bool circular);
    int Left() const { return position_.x(); }
    int Top() const { return position_.y(); }
    void SetPosition(int left, int top);
    QRect Rect() const { return QRect(position_, size_); }

  protected:
    void Paint(QPainter& painter) override;
    bool MousePressed(QMouseEvent& event) override;
    void MouseMoved(QMouseEvent& event, bool captured) override;
    bool WantsCursor(QPoint point, Qt::CursorShape& shape) const override;

  private:
    bool Contains(QPoint point) const;

    QSize size_{150, 150};
    int percent_ = 50;
    bool circular_ = true;
    QPoint position_{0, 0};
    QPoint dragOffset_;
};
