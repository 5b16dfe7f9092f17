#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "plot/plottypes.h"
#include "plot/pointview.h"

class QCPAbstractPlottable;
class QPainter;
class TQVAxis;
class TQVPlot;
class TQVPlotPrivate;

// One OHLC point of a series.
struct TQVOhlc {
    double Open = 0;
    double High = 0;
    double Low = 0;
    double Close = 0;
    friend bool operator==(const TQVOhlc&, const TQVOhlc&) = default;
};

// A series of a plot: points in insertion order, each with an x value (a bar position), a y
// value, open/high/low values and a text label, drawn against one horizontal and one vertical
// axis of its plot.
//
// A series holds its own points, or shows a view (SetView): points kept elsewhere, read in place
// and told of changes by the view's signals; the writing members leave a viewed series as it is.
//
// Every series reads back the whole OHLC contract: a series that draws no candles keeps the close
// as its y value and reads back open = high = low = close. X values are expected in ascending
// order (the data source appends bars left to right); LocateX is O(1) for consecutive bar
// positions and O(log n) otherwise. Reads and writes at an index outside 0 .. Count() - 1 are
// ignored and read as 0 (an empty label).
//
// Changes between BeginUpdate and the outermost EndUpdate are handed to the drawing in one pass
// (ContainerFillCount counts those passes; a viewed series is drawn from its view and fills
// none) and announced once by DataChanged; changes outside a bracket are announced each and drawn
// at the next draw. The plot owns its series (QObject parent); deleting a series removes it from
// the plot.
class TQVSeries : public QObject {
    Q_OBJECT
  public:
    // Pixels within which a click counts as a click on the series.
    static constexpr double ClickTolerance = 4;

    ~TQVSeries() override;
    TQVPlot& Plot() const;

    int Count() const { return static_cast<int>(XValues().size()); }
    void Clear();
    void BeginUpdate();
    void EndUpdate();
    // One full draw of the plot, even without AutoRepaint.
    void Repaint();
    // Appends a point and returns its index (-1 on a viewed series).
    int AddXY(double x, double y, const QString& label = QString());
    int AddOhlc(double x, const TQVOhlc& values, const QString& label = QString());
    // Deletes the first count points.
    void DeleteFirst(int count);
    // Index of the point whose x value is x, or -1.
    int LocateX(double x) const;
    double X(int index) const;
    double Y(int index) const;
    void SetY(int index, double y);
    TQVOhlc Ohlc(int index) const;
    void SetOhlc(int index, const TQVOhlc& values);
    QString Label(int index) const;
    void SetLabel(int index, const QString& label);

    // Shows the points of view (nullptr: the series' own points again, empty). The series drops
    // its own points; it forgets a view that is destroyed.
    void SetView(TQVPointView* view);
    const TQVPointView* View() const { return view_; }

    bool InUpdate() const { return updateDepth_ > 0; }
    // Replaces every point at once; the points get no labels.
    void AssignPoints(std::span<const double> x, std::span<const double> y);
    // Deletes `dropped` points at the front, keeps the next `kept` and puts the points x, y
    // (without labels) in place of the rest, as one change: a line following a live series.
    void ReplaceTail(int dropped, int kept, std::span<const double> x, std::span<const double> y);
    // The value lists, for reading in bulk.
    std::span<const double> XValues() const { return view_ ? view_->XValues() : x_; }
    std::span<const double> YValues() const { return view_ ? view_->YValues() : y_; }
    std::span<const double> OpenValues() const;
    std::span<const double> HighValues() const;
    std::span<const double> LowValues() const;
    // The index of the point whose x value is nearest to x; -1 without points.
    int NearestIndex(double x) const;
    // The lowest and highest value drawn for points whose x lies within xMinimum .. xMaximum.
    virtual std::optional<std::pair<double, double>> ValueRange(double xMinimum,
                                                                double xMaximum) const;

    // Axes: nullptr selects the standard axis of that orientation.
    TQVAxis* HorizontalAxis() const;
    TQVAxis* VerticalAxis() const;
    void SetHorizontalAxis(TQVAxis* axis);
    void SetVerticalAxis(TQVAxis* axis);
    double XToPixel(double x) const;
    double YToPixel(double y) const;

    // Appearance.
    TQVPen Pen() const { return pen_; }
    void SetPen(const TQVPen& pen);
    QColor Color() const { return pen_.Color; }
    void SetColor(const QColor& color);
    QString Title() const { return title_; }
    void SetTitle(const QString& title);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // Fast drawing skips antialiasing and merges points closer than a pixel; on by default.
    bool FastDrawing() const { return fastDrawing_; }
    void SetFastDrawing(bool fast);

    // Pixels from a widget point to the drawn series; negative when the point is far from it.
    double HitDistance(QPointF point) const;
    // The mouse cursor shown while the mouse is over the drawn series (within ClickTolerance);
    // none by default. Tools that show a cursor of their own come first.
    std::optional<Qt::CursorShape> HoverCursor() const { return hoverCursor_; }
    void SetHoverCursor(std::optional<Qt::CursorShape> shape) { hoverCursor_ = shape; }
    // Passes that copied the points into the drawing.
    int ContainerFillCount() const { return containerFills_; }

  signals:
    // Around the drawing of the series' values, inside the plot's draw. Handlers may change
    // what is drawn later in the same draw (they never cause another draw) but must not delete
    // series or tools (deleteLater does).
    void BeforeDraw();
    void AfterDraw();
    // A click on the drawn series (within ClickTolerance pixels).
    void Clicked(Qt::MouseButton button, QPoint point);
    // The points changed: once per outermost update bracket, or per change outside brackets.
    void DataChanged();

  protected:
    TQVSeries(TQVPlot& plot, bool hasOhlc);
    // Subclasses create their drawing and hand it over here, once, in their constructor.
    void AttachPlottable(QCPAbstractPlottable* plottable);
    QCPAbstractPlottable* Plottable() const { return plottable_; }
    TQVPlotPrivate& PlotPrivate() const { return d_; }
    // Drawing hooks, called while the series draws.
    virtual void PaintBefore(QPainter&) {}
    virtual void PaintAfter(QPainter&) {}
    virtual void AxesChanged() {}
    // Called before every draw of the plot, ahead of the hand-over of the points.
    virtual void PrepareDraw() {}
    // A drawn setting changed: repaint when the plot repaints automatically.
    void AppearanceChanged();

  private:
    friend class TQVPlotPrivate;
    friend struct TQVSeriesDrawing;
    static constexpr int NoChange = std::numeric_limits<int>::max();
    // The points from firstIndex on changed.
    void PointsChanged(int firstIndex);
    // The plot has drawn the series as it is.
    void Drawn();
    void FlushContainer();
    bool ValidIndex(int index) const { return index >= 0 && index < Count(); }
    // The own points may be written: the series shows no view.
    bool Writable() const { return view_ == nullptr; }
    void ForgetView();

    TQVPlotPrivate& d_;
    const bool hasOhlc_;
    QCPAbstractPlottable* plottable_ = nullptr;
    QPointer<TQVPointView> view_;
    std::vector<double> x_, y_, open_, high_, low_;
    std::vector<QString> labels_;
    bool ascending_ = true;
    int updateDepth_ = 0;
    bool changed_ = false;         // changed inside the current bracket
    bool containerStale_ = false;  // the drawing has not seen the last change
    int containerFills_ = 0;
    int changedFrom_ = 0;  // the first point changed since the last draw, or NoChange
    int drawnCount_ = 0;   // the points at the last draw
    std::vector<double> drawnX_, drawnY_;  // own points without candles, as last drawn
    QPointer<TQVAxis> horizontalAxis_;
    QPointer<TQVAxis> verticalAxis_;
    TQVPen pen_;
    QString title_;
    bool visible_ = true;
    bool fastDrawing_ = true;
    std::optional<Qt::CursorShape> hoverCursor_;
};

// Where the drawing of a series calls back into it (the adapter's plottables).
struct TQVSeriesDrawing {
    static void Before(TQVSeries& series, QPainter& painter);
    static void After(TQVSeries& series, QPainter& painter);
};
