// Mouse handling of the plot: tools first (topmost layer and newest first), then the series, then
// the background.
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>

#include "plot/plotprivate.h"
#include "plot/qvplot.h"
#include "plot/qvplottool.h"
#include "plot/qvseries.h"

namespace {

// A press at (10,10) released at (12,11) moves a Manhattan distance of 3 and still counts as a
// click; a release at (12,12) moves 4 and does not.
constexpr int ClickSlop = 3;  // pixels a click may move between press and release

// Active tools in the order they are offered the mouse.
QList<QPointer<TQVPlotTool>> MouseOrder(const QList<TQVPlotTool*>& tools) {
    // Guarded pointers, so that a tool deleted by another tool's handler reads as null instead of
    // dangling.
    QList<QPointer<TQVPlotTool>> ordered;
    // Walking backwards puts the newest tool first; the stable sort below then orders by layer,
    // highest first, and keeps newest-first within each layer.
    for (auto it = tools.rbegin(); it != tools.rend(); ++it) {
        if ((*it)->Active()) {
            ordered.append(*it);
        }
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        return static_cast<int>(a->Layer()) > static_cast<int>(b->Layer());
    });
    return ordered;
}

}  // namespace

void TQVPlotPrivate::MousePress(QMouseEvent& event) {
    pressed = true;
    dragged = false;
    pressPoint = event.position().toPoint();
    mouseCapture = nullptr;
    // The first tool that takes the press captures the mouse: it alone gets the moves and the
    // release until the button is let go.
    for (const auto& tool : MouseOrder(tools)) {
        if (tool && tool->Active() && tool->MousePressed(event)) {
            mouseCapture = tool;
            break;
        }
    }
    ReplotLayersNow();
}

void TQVPlotPrivate::MouseMove(QMouseEvent& event) {
    // A captured tool gets the move flagged as captured, and no cursor or background drag is
    // worked out.
    if (mouseCapture) {
        mouseCapture->MouseMoved(event, true);
    } else {
        Qt::CursorShape shape = plotCursor.shape();
        bool toolCursor = false;
        for (const auto& tool : MouseOrder(tools)) {
            if (!tool) {
                continue;
            }
            // Every tool sees the move, but only the first that claims the cursor sets the shape;
            // the tool is checked again because its own handler may have deleted it.
            tool->MouseMoved(event, false);
            if (!toolCursor && tool && tool->WantsCursor(event.position().toPoint(), shape)) {
                toolCursor = true;
            }
        }
        if (!toolCursor) {
            toolCursor = SeriesCursor(event.position(), shape);
        }
        const QCursor wanted = toolCursor ? QCursor(shape) : plotCursor;
        QWidget* widget = SurfaceWidget();
        // Bitmap cursors cannot be told apart by shape, so they are always set again.
        if (widget->cursor().shape() != wanted.shape() || wanted.shape() == Qt::BitmapCursor) {
            widget->setCursor(wanted);
        }
        const QPoint point = event.position().toPoint();
        // A drag starts once the left button has moved more than ClickSlop from the press; after
        // that every move is reported, with `first` true only once.
        if (pressed && (event.buttons() & Qt::LeftButton) &&
            (dragged || (point - pressPoint).manhattanLength() > ClickSlop)) {
            const bool first = !dragged;
            dragged = true;
            emit plot.BackgroundDragged(pressPoint, point, first);
        }
    }
    ReplotLayersNow();
}

bool TQVPlotPrivate::SeriesCursor(QPointF point, Qt::CursorShape& shape) const {
    // Only the few series that ask for a cursor are measured.
    for (auto it = series.rbegin(); it != series.rend(); ++it) {
        const TQVSeries* s = *it;
        if (!s->HoverCursor()) {
            continue;
        }
        const double distance = s->HitDistance(point);
        if (distance >= 0 && distance <= TQVSeries::ClickTolerance) {
            shape = *s->HoverCursor();
            return true;
        }
    }
    return false;
}

void TQVPlotPrivate::Wheel(QWheelEvent& event) {
    event.accept();
    // Small deltas add up across events: three touchpad deltas of 40 make 120, one step. A delta
    // of -150 gives -1 step, because the division truncates, and keeps -30.
    wheelRemainder += event.angleDelta().y();
    const int steps = wheelRemainder / QWheelEvent::DefaultDeltasPerStep;
    wheelRemainder -= steps * QWheelEvent::DefaultDeltasPerStep;
    if (steps != 0) {
        emit plot.WheelTurned(event.position().toPoint(), steps);
    }
}

void TQVPlotPrivate::MouseRelease(QMouseEvent& event) {
    if (!pressed) {
        return;
    }
    pressed = false;
    if (mouseCapture) {
        // The capture is cleared before the tool is told, so the state is already reset if its
        // handler starts something new.
        QPointer<TQVPlotTool> tool = mouseCapture;
        mouseCapture = nullptr;
        tool->MouseReleased(event);
        ReplotLayersNow();
        return;
    }
    const QPoint point = event.position().toPoint();
    // Anything that dragged or moved past ClickSlop is no click and is reported to nobody.
    if (dragged || (point - pressPoint).manhattanLength() > ClickSlop) {
        return;
    }
    for (const auto& tool : MouseOrder(tools)) {
        if (tool && tool->Active() && tool->MouseClicked(event)) {
            ReplotLayersNow();
            return;
        }
    }
    // A series' Clicked handler may delete the plot; the guard keeps BackgroundClicked from being
    // emitted on it. BackgroundClicked is emitted even after a series was clicked.
    QPointer<TQVPlot> alive(&plot);
    for (auto it = series.rbegin(); it != series.rend(); ++it) {
        TQVSeries* s = *it;
        const double distance = s->HitDistance(point);
        if (distance >= 0 && distance <= TQVSeries::ClickTolerance) {
            emit s->Clicked(event.button(), point);
            break;
        }
    }
    if (alive) {
        emit plot.BackgroundClicked(event.button(), point);
    }
}
