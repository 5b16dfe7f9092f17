#include "plot/opaquepaintbuffer.h"

#include <QTimer>

#include "plot/streamingfill.h"

namespace {

// How long after a full draw's picture is copied to the widget its spare image is cleared: the
// pass over every pixel waits until the event loop has gone round and the window is shown.
constexpr int SpareClearDelayMs = 5;

}  // namespace

TQVOpaquePaintBuffer::TQVOpaquePaintBuffer(const QSize& size, double devicePixelRatio,
                                           const QColor& background)
    : QCPAbstractPaintBuffer(size, devicePixelRatio), background_(background) {
    TQVOpaquePaintBuffer::reallocateBuffer();
}

QCPPainter* TQVOpaquePaintBuffer::startPainting() {
    return new QCPPainter(&image_);
}

void TQVOpaquePaintBuffer::draw(QCPPainter* painter) const {
    const QPainter::CompositionMode mode = painter->compositionMode();
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->drawImage(0, 0, image_);
    painter->setCompositionMode(mode);
    if (clearSpare_) {
        clearSpare_ = false;
        QTimer::singleShot(
            SpareClearDelayMs, [spare = std::weak_ptr<Spare>(spare_), background = background_] {
                if (const std::shared_ptr<Spare> held = spare.lock(); held && !held->cleared) {
                    FillStreaming(held->image, background);
                    held->cleared = true;
                }
            });
    }
}

void TQVOpaquePaintBuffer::clear(const QColor&) {
    if (spare_ != nullptr && spare_->cleared) {
        image_.swap(spare_->image);
        spare_->cleared = false;
    } else {
        image_.fill(background_);
        if (spare_ == nullptr) {
            spare_ = std::make_shared<Spare>(Spare{Blank()});
        }
    }
    clearSpare_ = true;
}

void TQVOpaquePaintBuffer::reallocateBuffer() {
    setInvalidated();
    image_ = Blank();
    image_.fill(background_);
    spare_.reset();  // of the old size
    clearSpare_ = false;
}

QImage TQVOpaquePaintBuffer::Blank() const {
    // The format of an opaque pixmap: the screen's backing store copies it unconverted.
    QImage image(mSize * mDevicePixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(mDevicePixelRatio);
    return image;
}
