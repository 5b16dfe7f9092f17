#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include "plot/qvplottool.h"

// A box of text at a position in widget pixels (the caption labels of the indicator boxes, the
// tool label, the data panel), drawn above the series on a layer of its own, so that changing
// its text or position never redraws the series. Its size follows from its text, font and
// margins at once. Text lines are separated by "\r\n", "\n" or "\r". It is created inactive:
// SetActive(true) shows it.
class TQVAnnotation : public TQVPlotTool {
    Q_OBJECT
  public:
    explicit TQVAnnotation(TQVPlot& plot);

    QString Text() const { return text_; }
    void SetText(const QString& text);
    QFont Font() const { return font_; }
    void SetFont(const QFont& font);
    QColor TextColor() const { return textColor_; }
    void SetTextColor(const QColor& color);
    // A transparent background draws no box.
    QColor Background() const { return background_; }
    void SetBackground(const QColor& color);
    TQVFrameStyle Frame() const { return frame_; }
    void SetFrame(TQVFrameStyle frame);
    // Pixels between the frame and the text.
    QMargins Margins() const { return margins_; }
    void SetMargins(const QMargins& margins);
    // Horizontal alignment of the lines within the box.
    Qt::Alignment Alignment() const { return alignment_; }
    void SetAlignment(Qt::Alignment alignment);

    int Left() const { return position_.x(); }
    int Top() const { return position_.y(); }
    void SetPosition(int left, int top);
    int Width() const;
    int Height() const;
    QRect Rect() const { return QRect(position_, QSize(Width(), Height())); }

  signals:
    void Clicked(Qt::MouseButton button, QPoint point);

  protected:
    void Paint(QPainter& painter) override;
    bool MouseClicked(QMouseEvent& event) override;
    std::optional<QRegion> Footprint(TQVToolLayer layer) const override;

  private:
    QStringList Lines() const;
    void Update();
    // Sets a property and repaints, unless it already has the value.
    template <typename T>
    void Assign(T& field, const T& value);

    QString text_;
    QFont font_;
    QColor textColor_ = Qt::black;
    QColor background_ = Qt::white;
    TQVFrameStyle frame_ = TQVFrameStyle::Line;
    QMargins margins_{2, 2, 2, 2};
    Qt::Alignment alignment_ = Qt::AlignLeft;
    QPoint position_{0, 0};
};
