#pragma once

#include <qcustomplot.h>

#include <QColor>
#include <QImage>
#include <memory>

// The paint buffer under all others. It is cleared to the plot's background instead of to
// transparent, so it is opaque: the widget copies it to the screen instead of filling the
// background and blending the buffer over it, one pass over the pixels instead of three.
//
// A full draw starts on a second image, cleared shortly after the draw before it was shown:
// clearing the whole window is not part of the time from a price to its picture.
// A partial draw paints over the image shown.
class TQVOpaquePaintBuffer : public QCPAbstractPaintBuffer {
  public:
    TQVOpaquePaintBuffer(const QSize& size, double devicePixelRatio, const QColor& background);

    QCPPainter* startPainting() override;
    // Copies the picture to the widget; the image it replaced is cleared a little later.
    void draw(QCPPainter* painter) const override;
    // Fills with the background whatever colour is asked for: QCustomPlot clears its buffers
    // to transparent before a draw.
    void clear(const QColor&) override;

  protected:
    void reallocateBuffer() override;

  private:
    struct Spare {
        QImage image;
        bool cleared = false;
    };

    QImage Blank() const;

    QColor background_;
    QImage image_;
    std::shared_ptr<Spare> spare_;
    mutable bool clearSpare_ = false;
};
