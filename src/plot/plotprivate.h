#pragma once

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "plot/plottypes.h"

class QCPAbstractPlottable;
class QCPAxis;
class QCPLayout;
class QCustomPlot;
class QMouseEvent;
class QWheelEvent;
class QPainter;
class QWidget;
class TQVAxis;
class TQVCandleSeries;
class TQVPlot;
class TQVPlotSurface;
class TQVPlotTool;
class TQVSeries;

// The inside of a TQVPlot, shared by the adapter's classes (axes, series, tools); nothing outside
// src/plot uses it. The parts that talk to QCustomPlot are implemented in plotsurface.cpp,
// plotpanes.cpp, plottables.cpp and candleplottable.cpp, the rest in plain Qt.
class TQVPlotPrivate {
  public:
    explicit TQVPlotPrivate(TQVPlot& owner);
    ~TQVPlotPrivate();
    TQVPlotPrivate(const TQVPlotPrivate&) = delete;
    TQVPlotPrivate& operator=(const TQVPlotPrivate&) = delete;
    static TQVPlotPrivate& Of(TQVPlot& plot);

    // Life cycle (plotprivate.cpp): the surface and the standard axes; Shutdown deletes tools,
    // series and axes while the surface still exists.
    void Initialise();
    void Shutdown();

    // Axes (plotprivate.cpp).
    TQVAxis* AddAxis(Qt::Orientation orientation);
    bool DeleteAxis(int id);
    bool Owns(const TQVAxis* axis, Qt::Orientation orientation) const;
    QList<TQVAxis*> Axes() const;  // the standard axes first, then the custom ones by identifier
    QList<TQVAxis*> VerticalAxes() const;

    // Series and tools register themselves on construction and leave on destruction.
    void RegisterSeries(TQVSeries& series);
    void UnregisterSeries(TQVSeries& series);
    void RegisterTool(TQVPlotTool& tool);
    void UnregisterTool(TQVPlotTool& tool);

    // Repaint requests (plotprivate.cpp). Requests made while the plot draws are dropped: what
    // changed is drawn later in the same draw or at the next one.
    void Changed();                             // the main layers changed
    void ContentChanged();                      // series points or an axis' limits changed
    void AxisLabelsChanged(TQVAxis& axis);      // custom labels of an axis changed
    void GeometryChanged(bool repaint = true);  // ... and pixel positions may have moved
    void RequestReplot();                       // one full draw, even without AutoRepaint
    void ToolChanged(TQVToolLayer layer);       // redraw the layer of a tool
    void ReplotLayersNow();                     // the pending tool layers, now
    void ReplotNow();                           // a full draw, now

    // Geometry (plotlayout.cpp): automatic ranges, plotting area, panes and axis scales, for the
    // surface's current size (an export draws at another size).
    void EnsureGeometry();
    int ReservedLabelWidth(const TQVAxis& axis) const;
    int TextWidth(const QFont& font, const QString& text) const;  // remembered by font and text
    // Whether labels added while drawing need more room than the geometry left them.
    bool LabelsOutgrewTheirRoom() const;
    // The series whose point labels the axis writes, if any.
    const TQVSeries* LabelSource(const TQVAxis& axis) const;

    // Drawing callbacks (plotprivate.cpp), called by the surface.
    void OnBeforeReplot();
    void OnAfterReplot();
    // Before a draw: pending recomputations, BeforeDraw, and the points handed to the drawing.
    void PrepareFrame();
    // After a draw of the main layers, in full or inside damage only.
    void FinishFrame(const QRegion& damage);
    void OnMainLayersDrawn(QPainter& painter);  // after the series and axes: draw the title,
                                                // separators and axis labels
    // The title cut to width with an ellipsis, measured again only when one of them changes.
    const QString& ElidedTitle(const QFont& font, int width);
    void PaintTools(TQVToolLayer layer, QPainter& painter);
    void OnSurfaceResized();

    // The layout a draw paints: the widget's size, the panes' rectangles and the ranges of the
    // axes that share them (frame), and each pane's value ranges, which change alone when a
    // pane's range is fitted to a live price.
    struct SurfaceLayout {
        std::vector<double> frame;
        QList<QRect> panes;
        std::vector<std::vector<double>> valueRanges;
        bool Empty() const { return frame.empty(); }
    };

    // Partial draws (plotdamage.cpp). A draw that follows changes of series points and axis
    // labels alone, with the panes and the view where the last draw left them, paints again only
    // the damage: for each changed series, its pane from just before its first changed point to
    // the right edge, where the last-price label is; for each pane whose value range moved, all
    // of it.
    bool MayDrawPartially() const;
    // What changed points and labels, and panes whose value ranges moved since the last draw
    // (given the layout now, whose frame is the last draw's), make it paint again.
    QRegion Damage(const SurfaceLayout& layout) const;
    // The damage as it is best painted: whole when it covers most of the surface (clipping
    // then costs more than it saves), as one rectangle when that adds little.
    QRegion ClippedDamage(const QRegion& damage) const;
    QRect SurfaceRect() const { return QRect(QPoint(0, 0), SurfaceSize()); }
    // Whether the labels the axes painted in this draw changed outside damage.
    bool LabelsChangedOutside(const QRegion& damage) const;

    // Mouse (plotmouse.cpp).
    void MousePress(QMouseEvent& event);
    void MouseMove(QMouseEvent& event);
    void MouseRelease(QMouseEvent& event);
    // The hover cursor of the topmost series under point that has one.
    bool SeriesCursor(QPointF point, Qt::CursorShape& shape) const;
    void Wheel(QWheelEvent& event);

    // The QCustomPlot widget (plotsurface.cpp).
    void CreateSurface();
    void DestroySurface();
    QWidget* SurfaceWidget() const;
    QSize SurfaceSize() const;
    void QueueSurfaceReplot();
    // One draw: of the damage alone when a partial draw may do, else in full.
    void ReplotSurface();
    void ReplotSurfaceLayer(TQVToolLayer layer);
    void ReplotPendingLayers();
    // What the tools paint on the annotations or the overlay layer now; std::nullopt when a
    // tool cannot tell.
    std::optional<QRegion> ToolFootprint(TQVToolLayer layer) const;
    // Paint buffers for the tool layers while tools are active (before a full draw).
    void ArrangeToolLayers();
    bool ToolLayerBuffered(TQVToolLayer layer) const;  // a buffer of its own, apart from the series
    bool ToolLayersArranged() const;  // as ArrangeToolLayers would arrange them now
    // Where the tools of a layer painted at its last draw and paint now; std::nullopt when a
    // tool cannot tell. Records where they paint now.
    std::optional<QRegion> MovedFootprint(TQVToolLayer layer);
    // The same for the tool layers painted with the series.
    std::optional<QRegion> SeriesToolsDamage();
    bool SurfaceBuffersValid() const;
    SurfaceLayout LaidOut() const;
    QImage MainLayersImage();  // the last draw without the overlay layer
    bool SaveSurface(const QString& fileName, const char* format, int width, int height);
    bool SaveSurfacePdf(const QString& fileName, int width, int height);
    bool SaveSurfaceSvg(const QString& fileName, int width, int height);
    QPixmap SurfacePixmap(int width, int height);

    // Panes and axes on the surface (plotpanes.cpp).
    void CreatePaneLayout();
    void CreateAxisDrawing(TQVAxis& axis);
    void DestroyAxisDrawing(TQVAxis& axis);
    QCPAxis* KeyAxis(TQVAxis& horizontal, TQVAxis& vertical);
    void PushGeometry();  // ranges, offsets and label settings into the drawing

    // Series drawings (plottables.cpp, candleplottable.cpp).
    QCPAbstractPlottable* CreateGraphPlottable(TQVSeries& series, bool bars);
    QCPAbstractPlottable* CreateCandlePlottable(TQVCandleSeries& series);
    void BindSeries(TQVSeries& series);
    void ApplySeriesAppearance(TQVSeries& series);
    void FillContainer(const TQVSeries& series) const;
    double SeriesHitDistance(const TQVSeries& series, QPointF point) const;
    // The number of leading values of a series at x that draw the same pixels before and
    // after, on the axes as they are laid out now (values left of the view draw nothing).
    int FirstMovedValue(const TQVSeries& series, std::span<const double> x,
                        std::span<const double> before, std::span<const double> after) const;
    // The first point of a series drawn differently from the last draw (where its pane's value
    // range stayed), or TQVSeries::NoChange.
    int FirstRedrawnPoint(const TQVSeries& series) const;
    // The indexes [first, end) of the ascending x values within lower .. upper and one beyond at
    // each side: the points a series draws, as QCustomPlot chooses them.
    static std::pair<std::size_t, std::size_t> DrawnRange(std::span<const double> x, double lower,
                                                          double upper);
    void RemovePlottable(TQVSeries& series);

    TQVPlot& plot;
    TQVAxis* bottomAxis = nullptr;
    TQVAxis* rightAxis = nullptr;
    std::map<int, TQVAxis*> customAxes;
    int nextAxisId = 0;
    QList<TQVSeries*> series;  // in drawing order
    QList<TQVPlotTool*> tools;

    QString title;
    struct {
        QString title;
        QFont font;
        int width = -1;
        QString text;
    } elidedTitle;  // ElidedTitle's last result
    QMargins margins{1, 1, 1, 1};
    bool autoRepaint = true;
    QCursor plotCursor{Qt::CrossCursor};
    std::function<void()> beepHook;
    std::function<void(const QString&)> errorHook;

    // Geometry, computed by EnsureGeometry.
    bool geometryStale = true;
    QSize geometrySize;
    QRect plotArea;
    int reservedLeft = 0;  // room left for the labels of the vertical axes on each side
    int reservedRight = 0;
    TQVAxis* labelPane = nullptr;  // the bottom-most shown vertical axis

    // Drawing state.
    bool drawing = false;   // from the start of a draw's preparation to its end
    bool painting = false;  // ... while its layers are painted
    bool replotQueued = false;
    bool layerReplotQueued = false;
    bool annotationsPending = false;
    bool overlayPending = false;
    bool shuttingDown = false;
    int replotCount = 0;         // draws of the main layers, full or partial
    int partialReplotCount = 0;  // ... partial
    int overlayReplotCount = 0;
    bool framePrepared = false;
    bool fullDrawNeeded = true;  // something besides series points changed since the last draw
    SurfaceLayout drawnLayout;   // the layout of the last draw
    QList<QPointer<TQVAxis>> relabelledAxes;  // custom labels changed since the last draw
    // The axis labels painted in the current and the last draw: box and what it shows.
    struct PaintedLabel {
        QRect box;
        QString text;
        QRgb background;
        QRgb textColor;
        friend bool operator==(const PaintedLabel&, const PaintedLabel&) = default;
    };
    QList<PaintedLabel> paintedLabels, lastPaintedLabels;
    mutable QHash<std::pair<QFont, QString>, int> textWidths;  // TextWidth's measurements
    // What the tools painted on the annotations and the overlay layer at their last draw.
    std::optional<QRegion> annotationsFootprint, overlayFootprint;
    bool seriesToolsChanged = false;  // a tool painted with the series changed since the last draw
    QImage mainLayersImage;
    bool mainLayersImageValid = false;

    // Mouse state.
    QPointer<TQVPlotTool> mouseCapture;
    QPoint pressPoint;
    bool pressed = false;
    bool dragged = false;    // the press has moved beyond a click
    int wheelRemainder = 0;  // eighths of a degree short of a notch

    TQVPlotSurface* surface = nullptr;
    QCustomPlot* qcp = nullptr;  // the surface, for the files that do not define it
    QCPLayout* paneLayout = nullptr;
};
