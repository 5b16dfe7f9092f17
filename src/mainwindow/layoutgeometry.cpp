/*
 * Pure arithmetic for the chart-window arrangements: sizes go in, and rectangles or a width come
 * out.
 */
#include "mainwindow/layoutgeometry.h"

#include <QtMath>

namespace LayoutGeometry {

QRect AutoMaxRect(QSize client, int ribbonHeight, int statusBarHeight) {
    const int height = client.height() - ribbonHeight - statusBarHeight - kAutoMaxAllowance;
    return {0, 0, client.width(), qMax(0, height)};
}

QVector<QRect> TileRects(int count, QRect area, bool vertical) {
    QVector<QRect> rects;
    // Returning early also keeps rows from being zero in the division below.
    if (count <= 0) {
        return rects;
    }
    // For 5 windows over 1000x600 there are 2 rows and 2 columns; the first column holds two
    // 300-high tiles and the last three 200-high ones, each 500 wide.
    int rows = static_cast<int>(std::sqrt(static_cast<double>(count)));
    int columns = count / rows;
    if (!vertical) {
        std::swap(rows, columns);
    }
    // Tiles run down each column, then on to the next; the last column holds the rest.
    const int columnWidth = area.width() / columns;
    int placed = 0;
    for (int column = 0; column < columns; ++column) {
        const bool lastColumn = column == columns - 1;
        const int inColumn = lastColumn ? count - placed : rows;
        const int rowHeight = area.height() / inColumn;
        const int x = area.left() + column * columnWidth;
        const int width = lastColumn ? area.width() - column * columnWidth : columnWidth;
        for (int row = 0; row < inColumn; ++row) {
            const int y = area.top() + row * rowHeight;
            const int height = row == inColumn - 1 ? area.height() - row * rowHeight : rowHeight;
            rects.append(QRect(x, y, width, height));
        }
        placed += inColumn;
    }
    return rects;
}

QVector<QRect> CascadeRects(int count, QRect area, int step) {
    QVector<QRect> rects;
    step = qMax(1, step);
    // With a height of 600 and a step of 20, stagger is 10, so the offsets run from 0 to 200 over
    // eleven windows and the twelfth starts at the corner again; each window is 450 high and 200
    // narrower than the area.
    const int stagger = qMax(1, area.height() / (3 * step));
    const QSize size(qMax(1, area.width() - step * stagger), qMax(1, area.height() * 3 / 4));
    for (int i = 0; i < count; ++i) {
        const int offset = step * (i % (stagger + 1));
        rects.append(QRect(area.topLeft() + QPoint(offset, offset), size));
    }
    return rects;
}

int TabStripWidth(int clientWidth, int reserved) {
    return qMax(kTabStripMinimum, clientWidth - reserved);
}

}  // namespace LayoutGeometry
