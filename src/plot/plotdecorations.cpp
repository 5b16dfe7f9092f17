// What the plot draws itself after the series and axes: the title, the separator lines of the
// custom horizontal axes and the custom labels of the axes.
#include <QFontMetrics>
#include <QPainter>

#include "plot/plotprivate.h"
#include "plot/qvaxis.h"
#include "plot/qvplot.h"

namespace {

constexpr int LabelDistance = 5;  // from the axis line to a custom label's box
constexpr int LabelPadding = 2;   // inside a custom label's box

// Paints the custom labels of a vertical axis whose values fall on the pane, each centred on its
// value's row. OtherSide puts a label left of the axis line, otherwise right of it. Each box is
// recorded with its text and colours in painted.
void PaintCustomLabels(QPainter& painter, const TQVAxis& axis, const QFont& baseFont,
                       QList<TQVPlotPrivate::PaintedLabel>& painted) {
    const QRect pane = axis.PaneRect();
    const int line = axis.LinePixel();
    for (const TQVAxisLabel& label : axis.CustomLabels()) {
        const double y = axis.ValueToPixel(label.Value);
        // The half-pixel slack keeps a label whose value sits exactly on the pane's edge row.
        if (y < pane.top() - 0.5 || y > pane.bottom() + 0.5) {
            continue;
        }
        QFont font = baseFont;
        font.setBold(label.Bold);
        if (label.PointSize > 0) {
            font.setPointSize(label.PointSize);
        }
        const QFontMetrics metrics(font);
        // For example, text 40 pixels wide gives a 44-pixel box. With OtherSide and the line at
        // 600, its left edge is 600 - 5 - 44 = 551.
        const int width = metrics.horizontalAdvance(label.Text) + 2 * LabelPadding;
        const int height = metrics.height();
        const int left = axis.OtherSide() ? line - LabelDistance - width : line + LabelDistance;
        // The box is centred on the rounded row: height 14 at y 100.4 puts its top at 100 - 7 =
        // 93.
        const QRect box(left, qRound(y) - height / 2, width, height);
        // A fully transparent background is not filled at all.
        if (label.Background.alpha() > 0) {
            painter.fillRect(box, label.Background);
        }
        painter.setFont(font);
        painter.setPen(label.TextColor);
        painter.drawText(box, Qt::AlignCenter, label.Text);
        painted.append({box, label.Text, label.Background.rgba(), label.TextColor.rgba()});
    }
}

}  // namespace

// The elided text is recomputed only when the title, font or width differs from the cached one.
// The returned reference points into that cache.
const QString& TQVPlotPrivate::ElidedTitle(const QFont& font, int width) {
    if (elidedTitle.title != title || elidedTitle.font != font || elidedTitle.width != width) {
        elidedTitle = {title, font, width,
                       QFontMetrics(font).elidedText(title, Qt::ElideRight, width)};
    }
    return elidedTitle.text;
}

// AfterDraw is emitted before anything here is painted. paintedLabels is then emptied so that it
// holds only this draw's labels, and save/restore hands the painter back unchanged.
void TQVPlotPrivate::OnMainLayersDrawn(QPainter& painter) {
    emit plot.AfterDraw();
    paintedLabels.clear();
    painter.save();
    if (!title.isEmpty()) {
        QFont bold = plot.font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        const int width = SurfaceSize().width() - margins.left() - margins.right();
        painter.setFont(bold);
        painter.setPen(Qt::black);
        painter.drawText(QRect(margins.left() + 2, margins.top(), width, metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, ElidedTitle(bold, width));
    }
    for (const TQVAxis* axis : Axes()) {
        if (!axis->Visible()) {
            continue;
        }
        // A custom horizontal axis with a positive line width gets a black separator across the
        // plotting area at its line row.
        if (axis->IsCustom() && !axis->IsVertical() && axis->LineWidth() > 0) {
            const int row = axis->LinePixel();
            painter.setPen(QPen(Qt::black, axis->LineWidth(), Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(plotArea.left(), row, plotArea.right(), row);
        }
        if (axis->IsVertical() && !axis->CustomLabels().isEmpty()) {
            PaintCustomLabels(painter, *axis, plot.font(), paintedLabels);
        }
    }
    painter.restore();
}
