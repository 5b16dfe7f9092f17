#pragma once

#include <qcustomplot.h>

#include <QColor>

// The paint buffer under all others. It is cleared to the plot's background instead of to
// transparent, so it is opaque: the widget copies it to the screen instead of filling the
// background and blending the buffer over it, one pass over the pixels instead of three.
class TQVOpaquePaintBuffer : public QCPPaintBufferPixmap {
  public:
    TQVOpaquePaintBuffer(const QSize& size, double devicePixelRatio, const QColor& background);

    // Fills with the background whatever colour is asked for: QCustomPlot clears its buffers
    // to transparent before a draw.
    void clear(const QColor&) override;
    void draw(QCPPainter* painter) const override;

  protected:
    void reallocateBuffer() override;

  private:
    QColor background_;
};
