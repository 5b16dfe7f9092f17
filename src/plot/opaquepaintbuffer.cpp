#include "plot/opaquepaintbuffer.h"

TQVOpaquePaintBuffer::TQVOpaquePaintBuffer(const QSize& size, double devicePixelRatio,
                                           const QColor& background)
    : QCPPaintBufferPixmap(size, devicePixelRatio), background_(background) {
    mBuffer.fill(background_);
}

void TQVOpaquePaintBuffer::clear(const QColor&) {
    mBuffer.fill(background_);
}

void TQVOpaquePaintBuffer::draw(QCPPainter* painter) const {
    const QPainter::CompositionMode mode = painter->compositionMode();
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    QCPPaintBufferPixmap::draw(painter);
    painter->setCompositionMode(mode);
}

void TQVOpaquePaintBuffer::reallocateBuffer() {
    QCPPaintBufferPixmap::reallocateBuffer();
    mBuffer.fill(background_);
}
