#pragma once

#include <QObject>
#include <QPoint>
#include <QRegion>

#include <optional>

#include "plot/plottypes.h"

class QMouseEvent;
class QPainter;
class TQVPlot;
class TQVPlotPrivate;

// Base of the things drawn over a plot's series: annotations, the crosshair, the magnifier and
// trend lines. A tool paints on one layer (TQVToolLayer) and may react to the mouse; an inactive
// tool is neither drawn nor asked. The plot owns its tools (QObject parent); deleting a tool
// removes it.
//
// Mouse protocol, topmost layer and newest tool first: MousePressed returning true takes the
// mouse until the release (moves and the release go to that tool alone); otherwise a press and
// release in place is a click, offered to MouseClicked until a tool takes it. Every tool sees the
// moves no tool has taken.
class TQVPlotTool : public QObject {
    Q_OBJECT
  public:
    ~TQVPlotTool() override;
    TQVPlot& Plot() const;
    TQVToolLayer Layer() const { return layer_; }
    bool Active() const { return active_; }
    void SetActive(bool active);
    // What the tool paints on layer as it is now (its Paint on its own layer, its PaintOverlay on
    // the overlay): nothing while inactive, std::nullopt when it cannot tell.
    std::optional<QRegion> PaintedRegion(TQVToolLayer layer) const;

  protected:
    TQVPlotTool(TQVPlot& plot, TQVToolLayer layer);
    TQVPlotPrivate& PlotPrivate() const { return d_; }
    // Redraws the tool's layer (coalesced; the series are redrawn only for main-layer tools).
    void RequestRepaint();
    void RequestOverlayRepaint();

    virtual void Paint(QPainter& painter) = 0;
    // What the tool shows on the overlay layer whatever its own layer (a rubber band).
    virtual void PaintOverlay(QPainter&) {}
    virtual bool MousePressed(QMouseEvent&) { return false; }
    virtual void MouseMoved(QMouseEvent&, bool /*captured*/) {}
    virtual void MouseReleased(QMouseEvent&) {}
    virtual bool MouseClicked(QMouseEvent&) { return false; }
    // The cursor shape to show while the mouse is over the tool, if any.
    virtual bool WantsCursor(QPoint /*point*/, Qt::CursorShape& /*shape*/) const { return false; }
    // What an active tool paints on layer; by default unknown, and its layer is drawn whole.
    virtual std::optional<QRegion> Footprint(TQVToolLayer /*layer*/) const { return std::nullopt; }

  private:
    friend class TQVPlotPrivate;
    TQVPlotPrivate& d_;
    const TQVToolLayer layer_;
    bool active_ = false;
};
