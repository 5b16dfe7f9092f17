/*
 * Shows a text box whose size follows from its content, on its own tool layer. Every setter goes
 * through Assign, which stores the value and asks for a repaint only when it differs. Width and
 * Height come from Lines(), the font metrics and the margins, and Rect() combines them with the
 * position, so Paint, Footprint and MouseClicked all work from the same box. A click inside that
 * box emits Clicked and is taken, so it goes no further.
 */
#include "plot/qvannotation.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>

#include "plot/qvplot.h"

TQVAnnotation::TQVAnnotation(TQVPlot& plot)
    : TQVPlotTool(plot, TQVToolLayer::Annotations), font_(plot.font()) {}

void TQVAnnotation::Update() {
    RequestRepaint();
}

template <typename T>
void TQVAnnotation::Assign(T& field, const T& value) {
    if (field == value) {
        return;  // a handler may set the same on every draw: no further draw
    }
    field = value;
    Update();
}

void TQVAnnotation::SetText(const QString& text) {
    Assign(text_, text);
}

void TQVAnnotation::SetFont(const QFont& font) {
    Assign(font_, font);
}

void TQVAnnotation::SetTextColor(const QColor& color) {
    Assign(textColor_, color);
}

void TQVAnnotation::SetBackground(const QColor& color) {
    Assign(background_, color);
}

void TQVAnnotation::SetFrame(TQVFrameStyle frame) {
    Assign(frame_, frame);
}

void TQVAnnotation::SetMargins(const QMargins& margins) {
    Assign(margins_, margins);
}

void TQVAnnotation::SetAlignment(Qt::Alignment alignment) {
    // Only the horizontal bits are kept, because Paint adds AlignVCenter itself to centre each
    // line in its own row.
    Assign(alignment_, alignment & Qt::AlignHorizontal_Mask);
}

void TQVAnnotation::SetPosition(int left, int top) {
    Assign(position_, QPoint(left, top));
}

QStringList TQVAnnotation::Lines() const {
    // The regular expression is built once for all annotations. Trying "\r\n" first keeps a
    // Windows break from counting as two breaks.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return text_.split(breaks);
}

// The box is as wide as its widest line plus the left and right margins; for example, lines of 40
// and 55 pixels with 2-pixel margins give 59.
int TQVAnnotation::Width() const {
    const QFontMetrics metrics(font_);
    int widest = 0;
    for (const QString& line : Lines()) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    return widest + margins_.left() + margins_.right();
}

// Each line takes one font height. Empty text still splits into one empty line, so it keeps one
// row; for example, 3 lines at 14 pixels with 2-pixel margins give 46.
int TQVAnnotation::Height() const {
    const QFontMetrics metrics(font_);
    return static_cast<int>(Lines().size()) * metrics.height() + margins_.top() + margins_.bottom();
}

std::optional<QRegion> TQVAnnotation::Footprint(TQVToolLayer layer) const {
    // The region is one pixel larger on every side. On any other layer it is an empty region
    // rather than no value.
    return layer == Layer() ? QRegion(Rect().adjusted(-1, -1, 1, 1)) : QRegion();
}

void TQVAnnotation::Paint(QPainter& painter) {
    const QRect box = Rect();
    painter.save();
    if (background_.alpha() > 0) {
        painter.fillRect(box, background_);
    }
    // The outline rectangle is one pixel smaller at the right and bottom, so that a one-pixel
    // frame stays inside the filled box.
    const QRect edge = box.adjusted(0, 0, -1, -1);
    switch (frame_) {
        case TQVFrameStyle::None:
            break;
        case TQVFrameStyle::Line:
            painter.setPen(Qt::black);
            painter.drawRect(edge);
            break;
        // Dark top and left edges with white bottom and right edges make the box look sunken.
        case TQVFrameStyle::LoweredBevel:
            painter.setPen(Qt::darkGray);
            painter.drawLine(edge.topLeft(), edge.topRight());
            painter.drawLine(edge.topLeft(), edge.bottomLeft());
            painter.setPen(Qt::white);
            painter.drawLine(edge.bottomLeft(), edge.bottomRight());
            painter.drawLine(edge.topRight(), edge.bottomRight());
            break;
    }
    painter.setFont(font_);
    painter.setPen(textColor_);
    const QFontMetrics metrics(font_);
    const QRect inner = box.marginsRemoved(margins_);
    int top = inner.top();
    for (const QString& line : Lines()) {
        painter.drawText(QRect(inner.left(), top, inner.width(), metrics.height()),
                         static_cast<int>(alignment_ | Qt::AlignVCenter), line);
        top += metrics.height();
    }
    painter.restore();
}

bool TQVAnnotation::MouseClicked(QMouseEvent& event) {
    const QPoint point = event.position().toPoint();
    // Clicks outside the box return false, so they are not taken.
    if (!Rect().contains(point)) {
        return false;
    }
    emit Clicked(event.button(), point);
    return true;
}
