#pragma once

#include <QCursor>
#include <QList>
#include <QMargins>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class TQVAxis;
class TQVPlotPrivate;
class TQVPlotTool;
class TQVSeries;

// A chart: a widget that draws series against axes in stacked panes, with tools and
// annotations on top. It holds no chart logic: it draws what it is told and reports its
// geometry (PlotArea, TQVAxis::ValueToPixel, ...) so that the chart's own rules can be tested
// without looking at pixels.
//
// The standard bottom and right axes always exist; custom axes are added, found and deleted by
// identifier. Series (TQVLineSeries, TQVCandleSeries, TQVVolumeSeries, TQVFunctionSeries) and
// tools (TQVAnnotation, TQVCursorTool, TQVMagnifier, TQVLineTool) are created on a plot and owned
// by it; deleting one removes it.
//
// Drawing is deferred: changes queue one draw for the next event-loop pass (while AutoRepaint is
// on), Repaint queues one regardless, ReplotNow draws at once. A queued draw that follows changes
// of series points (and of axis labels and value ranges) alone paints again only what changed.
// Tools that follow the mouse are drawn on layers of their own, so moving the mouse never redraws
// the series.
class TQVPlot : public QWidget {
    Q_OBJECT
  public:
    explicit TQVPlot(QWidget* parent = nullptr);
    ~TQVPlot() override;

    // The plotting area all panes share, in widget pixels.
    QRect PlotArea() const;
    QSize PlotAreaSize() const { return PlotArea().size(); }
    QPoint PlotAreaCentre() const { return PlotArea().center(); }
    // One line of bold text at the top left.
    QString Title() const;
    void SetTitle(const QString& title);
    // Pixels kept free around the chart.
    QMargins ChartMargins() const;
    void SetChartMargins(const QMargins& margins);
    // The mouse cursor over the chart (tools may show their own while the mouse is over them).
    void SetPlotCursor(const QCursor& cursor);

    TQVAxis* BottomAxis() const;
    TQVAxis* RightAxis() const;
    // A new custom axis with the next free identifier (identifiers are never reused).
    TQVAxis* AddCustomAxis(Qt::Orientation orientation);
    TQVAxis* CustomAxis(int id) const;  // nullptr when there is none
    // Series drawn against the deleted axis move to the standard axis of its orientation.
    bool DeleteCustomAxis(int id);
    QList<TQVAxis*> CustomAxes() const;

    QList<TQVSeries*> Series() const;  // in drawing order
    QList<TQVPlotTool*> Tools() const;

    bool AutoRepaint() const;
    void SetAutoRepaint(bool on);
    // Queues one draw (coalesced with any other request of the same event-loop pass).
    void Repaint();
    // Draws now, in full, with the pending recomputations of function series.
    void ReplotNow();
    // Draws of the chart done so far (full or partial), the partial ones alone, and
    // overlay-only draws. A draw after changes of series points alone, with every range and the
    // layout unchanged, is partial: it paints again only the panes' strips from the first
    // changed point to the right edge, over what the last draw left.
    int ReplotCount() const;
    int PartialReplotCount() const;
    int OverlayReplotCount() const;

    // Platform services the function series reach through the plot: the system beep and a modal
    // error box. Both are called from the event loop, never inside a computation.
    void SetBeepHook(std::function<void()> hook);
    void SetErrorHook(std::function<void(const QString&)> hook);

    // Export of the chart without the mouse tools; 0 for width or height means the widget's.
    bool SavePng(const QString& fileName, int width = 0, int height = 0);
    bool SaveJpg(const QString& fileName, int width = 0, int height = 0);
    bool SaveBmp(const QString& fileName, int width = 0, int height = 0);
    bool SavePdf(const QString& fileName, int width = 0, int height = 0);
    bool SaveSvg(const QString& fileName, int width = 0, int height = 0);
    QPixmap ToPixmap(int width = 0, int height = 0);
    void CopyToClipboard();

  signals:
    // A draw is about to start and the series have computed their points: handlers may set axis
    // limits, which this draw uses (they cause no further draw). They must not delete series.
    void BeforeDraw();
    // The series and axes have been drawn; tools and annotations are drawn after the handlers,
    // so changes to them show in this same draw. Handlers must not delete series or tools.
    void AfterDraw();
    void Resized();
    // A click on the chart that no annotation or tool took (a click on a series raises the
    // series' Clicked first, then this).
    void BackgroundClicked(Qt::MouseButton button, QPoint point);
    // The left button is being dragged where no tool took the mouse, from the point it was
    // pressed at to the point it is at now: raised for every move once it has moved more than a
    // click may, with first set on the first of a drag. Releasing it then makes no click.
    void BackgroundDragged(QPoint from, QPoint to, bool first);
    // The mouse wheel turned at point by whole notches, positive away from the user.
    void WheelTurned(QPoint point, int steps);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    friend class TQVPlotPrivate;
    std::unique_ptr<TQVPlotPrivate> d_;
};
