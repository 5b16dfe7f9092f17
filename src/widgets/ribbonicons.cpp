/*
 * Paints each ribbon icon at run time from code. Every public function hands a drawing lambda to
 * Painted, which runs it on a transparent 32 by 32 antialiased pixmap and wraps the result in a
 * QIcon. The helpers Sheet, Candle and Pane draw the shared shapes in a small fixed palette.
 * Coordinates in each lambda are pixels on that 32 by 32 canvas, with y growing downwards.
 */
#include "widgets/ribbonicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

// Shared palette; Candle and Pane use kRise and kFall to colour shapes by direction.
const QColor kInk(0x1F, 0x3A, 0x6B);
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kRise(0x2E, 0x8B, 0x3A);
const QColor kFall(0xC0, 0x39, 0x2B);
const QColor kAccent(0x3C, 0x78, 0xC8);

// Draws on a 32 by 32 canvas; the icon scales it for the small sizes.
QIcon Painted(const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    // Painting ends before the pixmap is handed to QIcon, so the icon gets the finished drawing.
    painter.end();
    return QIcon(pixmap);
}

// A white rounded card with a 1.5 px outline, the base of several icons.
void Sheet(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kPaper);
    p.drawRoundedRect(r, 2, 2);
}

// low and high are canvas y values, so a high price has the smaller number.
void Candle(QPainter& p, qreal x, qreal low, qreal high, qreal open, qreal close) {
    // A close higher on screen has the smaller y and counts as a rise: Candle(p, 10, 25, 9, 21,
    // 13) is drawn in kRise.
    const QColor colour = close < open ? kRise : kFall;  // y grows downwards
    p.setPen(QPen(colour, 1.5));
    p.drawLine(QPointF(x, low), QPointF(x, high));
    p.setBrush(colour);
    // The body runs from the upper of open and close down by their difference: for open 21 and
    // close 13 it covers x 7.5 to 12.5 and y 13 to 21.
    p.drawRect(QRectF(x - 2.5, qMin(open, close), 5, qAbs(open - close)));
}

void Pane(QPainter& p, const QRectF& r) {
    Sheet(p, r);
    // A 4 px accent strip just inside the top edge, then a rising line from the lower left to the
    // upper right.
    p.fillRect(QRectF(r.left() + 1, r.top() + 1, r.width() - 2, 4), kAccent);
    p.setPen(QPen(kRise, 1.5));
    // For the rect (2, 4, 13, 24), whose bottom is 28, the line runs from (5, 24) to (12, 13).
    p.drawLine(QPointF(r.left() + 3, r.bottom() - 4), QPointF(r.right() - 3, r.top() + 9));
}

}  // namespace

QIcon RibbonIcons::NewChart() {
    return Painted([](QPainter& p) {
        Sheet(p, QRectF(3, 2, 24, 28));
        // The first and last candles close higher and draw in kRise; the middle one opens at 11
        // and closes at 17, lower on the chart, so it draws in kFall.
        Candle(p, 10, 25, 9, 21, 13);
        Candle(p, 17, 21, 6, 11, 17);
        Candle(p, 24, 18, 4, 14, 7);
        // A plus sign centred at (26, 26) in the lower right corner, reaching past the sheet's
        // right edge at x 27.
        p.setPen(QPen(kAccent, 3));
        p.drawLine(QPointF(26, 22), QPointF(26, 30));
        p.drawLine(QPointF(22, 26), QPointF(30, 26));
    });
}

QIcon RibbonIcons::Scanner() {
    return Painted([](QPainter& p) {
        Sheet(p, QRectF(2, 2, 24, 24));
        QPainterPath wave;
        // Two cubic segments make one wave, rising above y 14 and then dipping below it.
        wave.moveTo(4, 14);
        wave.cubicTo(8, 4, 11, 4, 14, 14);
        wave.cubicTo(17, 24, 20, 24, 24, 14);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kAccent, 2));
        p.drawPath(wave);
        p.setPen(QPen(kInk, 2.5));
        // A semi-transparent white fill lets the wave show faintly through the lens.
        p.setBrush(QColor(0xFF, 0xFF, 0xFF, 0xB0));
        p.drawEllipse(QRectF(15, 15, 10, 10));
        p.setPen(QPen(kInk, 3.5, Qt::SolidLine, Qt::RoundCap));
        // The lens is centred at (20, 20) with radius 5, so the handle starts just outside it at
        // (24, 24).
        p.drawLine(QPointF(24, 24), QPointF(30, 30));
    });
}

QIcon RibbonIcons::AutoTile() {
    return Painted([](QPainter& p) {
        // Two panes side by side with a 2 px gap between x 15 and x 17.
        Pane(p, QRectF(2, 4, 13, 24));
        Pane(p, QRectF(17, 4, 13, 24));
    });
}

QIcon RibbonIcons::AutoMax() {
    // One pane as wide as the two tiled panes together.
    return Painted([](QPainter& p) { Pane(p, QRectF(2, 4, 28, 24)); });
}

QIcon RibbonIcons::Charts() {
    return Painted([](QPainter& p) {
        Sheet(p, QRectF(3, 3, 26, 26));
        p.setPen(QPen(kInk, 2));
        // Three lines of text to the right of a small rising tick.
        for (int y : {10, 16, 22}) {
            p.drawLine(QPointF(13, y), QPointF(25, y));
        }
        p.setPen(QPen(kRise, 2.5));
        p.drawPolyline(QPolygonF({QPointF(6, 16), QPointF(8, 19), QPointF(11, 13)}));
    });
}

QIcon RibbonIcons::DataSources() {
    return Painted([](QPainter& p) {
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(QColor(0xDD, 0xE8, 0xF6));
        // The bottom disc is drawn first, so each higher disc overlaps the one below it as in a
        // stack.
        for (int y : {22, 14, 6}) {
            p.drawEllipse(QRectF(5, y, 22, 7));
        }
        p.setPen(QPen(kRise, 2));
        p.drawLine(QPointF(26, 4), QPointF(26, 12));
    });
}

QIcon RibbonIcons::AutoZoom() {
    return Painted([](QPainter& p) {
        p.setPen(QPen(kInk, 3));
        p.setBrush(kPaper);
        p.drawEllipse(QRectF(4, 4, 17, 17));
        p.drawLine(QPointF(19, 19), QPointF(28, 28));
        p.setPen(QPen(kAccent, 2));
        // The plus is centred at (12.5, 12.5), the middle of the lens (4 + 17 / 2).
        p.drawLine(QPointF(8, 12.5), QPointF(17, 12.5));
        p.drawLine(QPointF(12.5, 8), QPointF(12.5, 17));
    });
}

QIcon RibbonIcons::Help() {
    return Painted([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawEllipse(QRectF(3, 3, 26, 26));
        QFont font = p.font();
        font.setPixelSize(20);
        font.setBold(true);
        p.setFont(font);
        p.setPen(kPaper);
        // The question mark is centred in the same rect as the disc.
        p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, QStringLiteral("?"));
    });
}

QIcon RibbonIcons::SupportLog() {
    return Painted([](QPainter& p) {
        Sheet(p, QRectF(6, 2, 20, 28));
        p.setPen(QPen(kInk, 1.5));
        // Five lines, at y 8, 12, 16, 20 and 24.
        for (int y = 8; y <= 24; y += 4) {
            p.drawLine(QPointF(10, y), QPointF(22, y));
        }
    });
}

QIcon RibbonIcons::Support() {
    return Painted([](QPainter& p) {
        Sheet(p, QRectF(2, 7, 28, 19));
        p.setPen(QPen(kInk, 1.5));
        // The V from just inside the top corners down to (16, 18) forms a flap over the card.
        p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(16, 18), QPointF(29, 8)}));
    });
}

QIcon RibbonIcons::About() {
    return Painted([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(QRectF(3, 3, 26, 26));
        p.setBrush(kPaper);
        // A dot above a bar, both 4 px wide at x 14 to 18, so they sit on the disc's middle at x
        // 16.
        p.drawEllipse(QRectF(14, 7, 4, 4));
        p.drawRect(QRectF(14, 13, 4, 12));
    });
}

QIcon RibbonIcons::Exit() {
    return Painted([](QPainter& p) {
        p.setPen(QPen(kFall, 3.5, Qt::SolidLine, Qt::RoundCap));
        // Two diagonals crossing at (16, 16).
        p.drawLine(QPointF(8, 8), QPointF(24, 24));
        p.drawLine(QPointF(24, 8), QPointF(8, 24));
    });
}

QIcon RibbonIcons::Product() {
    return Painted([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kPaper);
        p.drawEllipse(QRectF(1, 1, 30, 30));
        QPainterPath wave;
        wave.moveTo(5, 18);
        // The wave runs from (5, 18) to (27, 12), inset from the disc's bounds of 1 to 31.
        wave.cubicTo(10, 4, 14, 4, 16, 16);
        wave.cubicTo(18, 28, 22, 28, 27, 12);
        p.setPen(QPen(kAccent, 3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
    });
}
