// The QCustomPlot widget under a TQVPlot: its layers, full and per-layer draws, and export.
#include <qcustomplot.h>

#include <QSaveFile>
#include <QSvgGenerator>
#include <QTemporaryFile>
#include <QTimer>
#include <QTransform>
#include <functional>
#include <memory>

#include "base/atomicfile.h"
#include "plot/opaquepaintbuffer.h"
#include "plot/plotprivate.h"
#include "plot/qvplot.h"
#include "plot/qvplottool.h"

namespace {

const QString DecorationsLayer = QStringLiteral("decorations");
const QString ToolsLayer = QStringLiteral("tools");
const QString AnnotationsLayer = QStringLiteral("annotations");
const QString OverlayLayer = QStringLiteral("overlay");

const QString& ToolLayerName(TQVToolLayer layer) {
    return layer == TQVToolLayer::Overlay ? OverlayLayer : AnnotationsLayer;
}

// Draws whatever its callback paints, on one layer, and never takes the mouse.
class PaintLayerable : public QCPLayerable {
  public:
    PaintLayerable(QCustomPlot* plot, const QString& layer, std::function<void(QPainter&)> paint)
        : QCPLayerable(plot, layer), paint_(std::move(paint)) {}

    double selectTest(const QPointF&, bool, QVariant*) const override { return -1; }

  protected:
    void applyDefaultAntialiasingHint(QCPPainter*) const override {}
    void draw(QCPPainter* painter) override { paint_(*painter); }

  private:
    std::function<void(QPainter&)> paint_;
};

// Reaches QCPLayer's drawing into its paint buffer, which QCustomPlot keeps to itself.
struct LayerPainting : QCPLayer {
    static void PaintToBuffer(QCPLayer& layer) { (layer.*(&LayerPainting::drawToPaintBuffer))(); }
    static QSharedPointer<QCPAbstractPaintBuffer> Buffer(QCPLayer& layer) {
        return (layer.*(&LayerPainting::mPaintBuffer)).toStrongRef();
    }
};

// Clears damage in buffer to clearColor and paints layers there again. Every layerable draws
// as in a full draw; the paint engine's system clip keeps its pixels inside damage, whatever
// clip the layerable sets itself.
void PaintInside(QCPAbstractPaintBuffer& buffer, const QList<QCPLayer*>& layers,
                 const QRegion& damage, const QColor& clearColor) {
    if (damage.isEmpty()) {
        return;  // an empty system clip would clip nothing
    }
    QPaintDevice* device = nullptr;
    {
        const std::unique_ptr<QCPPainter> painter(buffer.startPainting());
        device = painter->device();
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& rect : damage) {
            painter->fillRect(rect, clearColor);
        }
    }
    buffer.donePainting();
    const double ratio = buffer.devicePixelRatio();
    QPaintEngine* engine = device->paintEngine();
    engine->setSystemClip(QTransform::fromScale(ratio, ratio).map(damage));
    for (QCPLayer* layer : layers) {
        LayerPainting::PaintToBuffer(*layer);
    }
    engine->setSystemClip(QRegion());
}

}  // namespace

// The QCustomPlot with the plot's own mouse handling (no built-in interactions).
class TQVPlotSurface : public QCustomPlot {
  public:
    TQVPlotSurface(TQVPlotPrivate& d, QWidget* parent) : QCustomPlot(parent), d_(d) {
        // The first buffer is opaque and covers the widget: nothing under it is painted.
        setBackground(QBrush(Qt::white));
        setAttribute(Qt::WA_OpaquePaintEvent);
        const QSharedPointer<QCPAbstractPaintBuffer> opaque(new TQVOpaquePaintBuffer(
            viewport().size(), bufferDevicePixelRatio(), mBackgroundBrush.color()));
        if (mPaintBuffers.isEmpty()) {
            mPaintBuffers.append(opaque);
        } else {
            mPaintBuffers.first() = opaque;
        }
    }

    bool BuffersValid() { return !hasInvalidatedPaintBuffers(); }

    // Lays the panes out for the widget's size, as a draw does first.
    void LayOut() { updateLayout(); }

    // Paints the layers that share the first paint buffer (everything below the annotations)
    // again inside damage only, over what the last draw left there, and repaints that part of
    // the widget.
    void ReplotDamage(const QRegion& damage) {
        if (mPaintBuffers.isEmpty()) {
            return;
        }
        QList<QCPLayer*> layers;
        for (QCPLayer* layer : std::as_const(mLayers)) {
            if (layer->mode() == QCPLayer::lmBuffered) {
                break;  // the annotations and the overlay are buffered apart
            }
            layers.append(layer);
        }
        // With nothing to paint, every layer still runs, through a one-pixel clip: the
        // handlers of a draw (the series' and the plot's AfterDraw) follow every draw.
        PaintInside(*mPaintBuffers.first(), layers, damage.isEmpty() ? QRegion(0, 0, 1, 1) : damage,
                    mBackgroundBrush.color());
        update(damage);
    }

    // Paints a buffered layer again inside damage only, and repaints that part of the widget.
    void ReplotLayerDamage(const QString& name, const QRegion& damage) {
        QCPLayer* buffered = layer(name);
        const QSharedPointer<QCPAbstractPaintBuffer> buffer = LayerPainting::Buffer(*buffered);
        if (buffer.isNull()) {
            buffered->replot();
            return;
        }
        PaintInside(*buffer, {buffered}, damage, Qt::transparent);
        update(damage);
    }

    // The paint buffers below the overlay layer's, which is the last one when the overlay
    // has a buffer of its own.
    QImage ComposeMainLayers() {
        QImage image(viewport().size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QCPPainter painter(&image);
        const bool overlayApart = layer(OverlayLayer)->mode() == QCPLayer::lmBuffered;
        for (int i = 0; i + (overlayApart ? 1 : 0) < mPaintBuffers.size(); ++i) {
            mPaintBuffers.at(i)->draw(&painter);
        }
        return image;
    }

    // Gives the annotations and the overlay a paint buffer of their own while a tool may draw
    // on them; otherwise they share the first, and a repaint composes one buffer, not three.
    void ArrangeToolLayers(bool annotations, bool overlay) {
        layer(AnnotationsLayer)->setMode(annotations ? QCPLayer::lmBuffered : QCPLayer::lmLogical);
        layer(OverlayLayer)->setMode(overlay ? QCPLayer::lmBuffered : QCPLayer::lmLogical);
    }

    bool LayerBuffered(const QString& name) { return layer(name)->mode() == QCPLayer::lmBuffered; }

  protected:
    // Copies the opaque first buffer and blends the others over it. Until a draw has sized the
    // buffers for the widget, the background fills what they leave.
    void paintEvent(QPaintEvent* event) override {
        if (!qFuzzyCompare(bufferDevicePixelRatio(), devicePixelRatioF())) {
            QCustomPlot::paintEvent(event);  // adapts the buffers to the new ratio and draws again
            return;
        }
        QCPPainter painter(this);
        if (!painter.isActive()) {
            return;
        }
        const bool sized =
            !mPaintBuffers.isEmpty() && mPaintBuffers.first()->size() == mViewport.size();
        // One rectangle of the region at a time: clipped to a rectangle the buffers are copied
        // as blocks, clipped to a region they are blended span by span, spread over threads.
        for (const QRect& rect : event->region()) {
            painter.setClipRect(rect);
            if (!sized) {
                painter.fillRect(mViewport, mBackgroundBrush);
            }
            for (const QSharedPointer<QCPAbstractPaintBuffer>& buffer :
                 std::as_const(mPaintBuffers)) {
                buffer->draw(&painter);
            }
        }
    }
    void mousePressEvent(QMouseEvent* event) override { d_.MousePress(*event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { d_.MousePress(*event); }
    void mouseMoveEvent(QMouseEvent* event) override { d_.MouseMove(*event); }
    void mouseReleaseEvent(QMouseEvent* event) override { d_.MouseRelease(*event); }
    void wheelEvent(QWheelEvent* event) override { d_.Wheel(*event); }
    void resizeEvent(QResizeEvent* event) override {
        d_.OnSurfaceResized();
        QCustomPlot::resizeEvent(event);
    }

  private:
    TQVPlotPrivate& d_;
};

void TQVPlotPrivate::CreateSurface() {
    surface = new TQVPlotSurface(*this, &plot);
    qcp = surface;
    surface->setGeometry(plot.rect());
    surface->setPlottingHints(QCP::phFastPolylines | QCP::phCacheLabels);
    surface->setNotAntialiasedElements(QCP::aeAll);
    surface->setAutoAddPlottableToLegend(false);
    surface->setMouseTracking(true);
    surface->plotLayout()->clear();

    QCPLayer* legend = surface->layer(QStringLiteral("legend"));
    surface->addLayer(DecorationsLayer, legend, QCustomPlot::limAbove);
    surface->addLayer(ToolsLayer, surface->layer(DecorationsLayer), QCustomPlot::limAbove);
    surface->addLayer(AnnotationsLayer, surface->layer(ToolsLayer), QCustomPlot::limAbove);
    surface->ArrangeToolLayers(false, false);
    surface->setCurrentLayer(QStringLiteral("main"));

    new PaintLayerable(surface, DecorationsLayer, [this](QPainter& p) { OnMainLayersDrawn(p); });
    new PaintLayerable(surface, ToolsLayer,
                       [this](QPainter& p) { PaintTools(TQVToolLayer::Main, p); });
    new PaintLayerable(surface, AnnotationsLayer,
                       [this](QPainter& p) { PaintTools(TQVToolLayer::Annotations, p); });
    new PaintLayerable(surface, OverlayLayer,
                       [this](QPainter& p) { PaintTools(TQVToolLayer::Overlay, p); });

    QObject::connect(surface, &QCustomPlot::beforeReplot, surface, [this] { OnBeforeReplot(); });
    QObject::connect(surface, &QCustomPlot::afterReplot, surface, [this] { OnAfterReplot(); });
}

void TQVPlotPrivate::DestroySurface() {
    delete surface;
    surface = nullptr;
    qcp = nullptr;
    paneLayout = nullptr;
}

QWidget* TQVPlotPrivate::SurfaceWidget() const {
    return surface;
}

QSize TQVPlotPrivate::SurfaceSize() const {
    return surface->viewport().size();
}

void TQVPlotPrivate::QueueSurfaceReplot() {
    // One draw in the next event-loop pass, skipped when a draw happened in between.
    QTimer::singleShot(0, surface, [this] {
        if (replotQueued) {
            ReplotSurface();
        }
    });
}

void TQVPlotPrivate::ReplotSurface() {
    if (MayDrawPartially()) {
        PrepareFrame();
        surface->LayOut();
        // Preparing may have changed more than points: a pane's value range fitted to a new
        // price adds that pane to the damage; a moved view or pane is drawn in full.
        SurfaceLayout layout = LaidOut();
        std::optional<QRegion> toolDamage = QRegion();
        if (seriesToolsChanged) {
            seriesToolsChanged = false;  // a change while painting draws again
            toolDamage = SeriesToolsDamage();
        }
        const QRegion damage = MayDrawPartially() && toolDamage && layout.frame == drawnLayout.frame
                                   ? ClippedDamage(Damage(layout) + *toolDamage)
                                   : QRegion(SurfaceRect());
        if (damage != SurfaceRect()) {
            drawnLayout = std::move(layout);
            painting = true;
            surface->ReplotDamage(damage);
            ++partialReplotCount;
            FinishFrame(damage);
            ReplotPendingLayers();
            return;
        }
    }
    surface->replot(QCustomPlot::rpQueuedRefresh);
}

bool TQVPlotPrivate::SurfaceBuffersValid() const {
    return surface->BuffersValid();
}

TQVPlotPrivate::SurfaceLayout TQVPlotPrivate::LaidOut() const {
    const QSize size = surface->viewport().size();
    SurfaceLayout layout;
    layout.frame = {static_cast<double>(size.width()), static_cast<double>(size.height())};
    for (const QCPAxisRect* rect : surface->axisRects()) {
        const QRect area = rect->rect();
        layout.panes.append(area);
        layout.frame.insert(
            layout.frame.end(),
            {static_cast<double>(area.left()), static_cast<double>(area.top()),
             static_cast<double>(area.width()), static_cast<double>(area.height())});
        std::vector<double>& values = layout.valueRanges.emplace_back();
        for (const QCPAxis* axis : rect->axes()) {
            std::vector<double>& ranges =
                axis->orientation() == Qt::Vertical ? values : layout.frame;
            ranges.insert(ranges.end(),
                          {axis->range().lower, axis->range().upper,
                           static_cast<double>(axis->offset()), axis->visible() ? 1.0 : 0.0});
        }
    }
    return layout;
}

namespace {

// While a tool that follows the mouse is active (the crosshair, the magnifier, trend lines),
// the overlay and the annotations (the data panel beside the crosshair) change between draws
// and get buffers of their own. Otherwise the annotations change with the draws, and one
// buffer holds everything: a draw clears and the window copies one buffer, not three.
struct ToolLayers {
    bool annotations = false;
    bool overlay = false;
};

ToolLayers WantedToolLayers(const QList<TQVPlotTool*>& tools) {
    bool mouseTool = false;
    bool annotations = false;
    for (const TQVPlotTool* tool : tools) {
        if (tool->Active()) {
            const bool annotation = tool->Layer() == TQVToolLayer::Annotations;
            mouseTool = mouseTool || !annotation;
            annotations = annotations || annotation;
        }
    }
    return {mouseTool && annotations, mouseTool};
}

}  // namespace

void TQVPlotPrivate::ArrangeToolLayers() {
    const ToolLayers wanted = WantedToolLayers(tools);
    surface->ArrangeToolLayers(wanted.annotations, wanted.overlay);
}

bool TQVPlotPrivate::ToolLayersArranged() const {
    const ToolLayers wanted = WantedToolLayers(tools);
    return wanted.annotations == ToolLayerBuffered(TQVToolLayer::Annotations) &&
           wanted.overlay == ToolLayerBuffered(TQVToolLayer::Overlay);
}

bool TQVPlotPrivate::ToolLayerBuffered(TQVToolLayer layer) const {
    return layer != TQVToolLayer::Main && surface->LayerBuffered(ToolLayerName(layer));
}

std::optional<QRegion> TQVPlotPrivate::MovedFootprint(TQVToolLayer layer) {
    std::optional<QRegion>& painted =
        layer == TQVToolLayer::Overlay ? overlayFootprint : annotationsFootprint;
    const std::optional<QRegion> now = ToolFootprint(layer);
    const std::optional<QRegion> moved =
        painted && now ? std::optional<QRegion>((*painted + *now) & SurfaceRect()) : std::nullopt;
    painted = now;
    return moved;
}

std::optional<QRegion> TQVPlotPrivate::SeriesToolsDamage() {
    QRegion damage;
    bool known = true;
    for (const TQVToolLayer layer : {TQVToolLayer::Annotations, TQVToolLayer::Overlay}) {
        if (!ToolLayerBuffered(layer)) {
            const std::optional<QRegion> moved = MovedFootprint(layer);
            known = known && moved;
            damage += moved.value_or(QRegion());
        }
    }
    return known ? std::optional<QRegion>(damage) : std::nullopt;
}

std::optional<QRegion> TQVPlotPrivate::ToolFootprint(TQVToolLayer layer) const {
    QRegion region;
    for (const TQVPlotTool* tool : tools) {
        const std::optional<QRegion> painted = tool->PaintedRegion(layer);
        if (!painted) {
            return std::nullopt;
        }
        region += *painted;
    }
    return region;
}

void TQVPlotPrivate::ReplotSurfaceLayer(TQVToolLayer layer) {
    const QString& name = ToolLayerName(layer);
    // A layer alone can be drawn only in a buffer of its own, over valid buffers.
    if (!surface->BuffersValid() || !surface->LayerBuffered(name)) {
        fullDrawNeeded = true;
        RequestReplot();
        return;
    }
    // Where the tools painted before and paint now, when they can tell; else the whole layer.
    if (const std::optional<QRegion> moved = MovedFootprint(layer)) {
        surface->ReplotLayerDamage(name, *moved);
    } else {
        surface->layer(name)->replot();
    }
    if (layer == TQVToolLayer::Overlay) {
        ++overlayReplotCount;
    }
}

QImage TQVPlotPrivate::MainLayersImage() {
    if (!mainLayersImageValid) {
        mainLayersImage = surface->ComposeMainLayers();
        mainLayersImageValid = true;
    }
    return mainLayersImage;
}

QPixmap TQVPlotPrivate::SurfacePixmap(int width, int height) {
    ReplotNow();
    QCPLayer* overlay = surface->layer(OverlayLayer);
    overlay->setVisible(false);
    drawing = true;
    const QPixmap pixmap = surface->toPixmap(width, height);
    drawing = false;
    overlay->setVisible(true);
    geometryStale = fullDrawNeeded = true;  // the export laid the panes out for its size
    return pixmap;
}

bool TQVPlotPrivate::SaveSurface(const QString& fileName, const char* format, int width,
                                 int height) {
    const QPixmap pixmap = SurfacePixmap(width, height);
    QSaveFile file(fileName);
    return !pixmap.isNull() && file.open(QIODevice::WriteOnly) && pixmap.save(&file, format) &&
           file.commit();
}

bool TQVPlotPrivate::SaveSurfaceSvg(const QString& fileName, int width, int height) {
    ReplotNow();
    const QSize size(width > 0 ? width : surface->width(), height > 0 ? height : surface->height());
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QSvgGenerator generator;
    generator.setOutputDevice(&file);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(title);
    QCPLayer* overlay = surface->layer(OverlayLayer);
    overlay->setVisible(false);
    drawing = true;
    {
        QCPPainter painter(&generator);
        surface->toPainter(&painter, size.width(), size.height());
    }
    drawing = false;
    overlay->setVisible(true);
    geometryStale = fullDrawNeeded = true;  // the export laid the panes out for its size
    return file.commit();
}

bool TQVPlotPrivate::SaveSurfacePdf(const QString& fileName, int width, int height) {
    // The PDF writer wants a file name: it writes a temporary file, whose bytes then replace the
    // target in one step, with the permissions every saved file gets.
    QTemporaryFile temporary;
    if (!temporary.open()) {
        return false;
    }
    temporary.close();
    ReplotNow();
    QCPLayer* overlay = surface->layer(OverlayLayer);
    overlay->setVisible(false);
    drawing = true;
    const bool written = surface->savePdf(temporary.fileName(), width, height);
    drawing = false;
    overlay->setVisible(true);
    geometryStale = fullDrawNeeded = true;  // the export laid the panes out for its size
    return written && temporary.open() && WriteFileAtomically(fileName, temporary.readAll());
}
