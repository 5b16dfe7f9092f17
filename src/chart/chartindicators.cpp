// The indicator records of a chart window: building a box or an overlay from a definition,
// clearing them, and a box label's click.

#include <QMenu>

#include "chart/qvchart.h"
#include "plot/qvannotation.h"
#include "plot/qvcandleseries.h"
#include "plot/qvfunctionseries.h"
#include "plot/qvplot.h"

TQVIndicBox& TfrmChart::AddBoxRecord(TQVIndicator& def) {
    TQVIndicBox& box = boxes_.Add();
    box.SetChart(chartQV_);
    box.Build(def);
    if (TQVFunctionSeries* line = box.Series()) {
        line->SetSource(series_.candle);
    }
    connect(&box, &TQVIndicBox::LabelClick, this, &TfrmChart::BoxLabelClicked);
    return box;
}

TQVIndic& TfrmChart::AddOverlayRecord(TQVIndicator& def) {
    TQVIndic& overlay = indics_.Add();
    overlay.SetChart(chartQV_);
    overlay.Build(def);
    if (TQVFunctionSeries* line = overlay.Series()) {
        line->SetHorizontalAxis(series_.candle->HorizontalAxis());
        line->SetVerticalAxis(series_.candle->VerticalAxis());
        line->SetSource(series_.candle);
    }
    ConnectOverlayClick(overlay);
    return overlay;
}

void TfrmChart::ClearIndicators() {
    boxes_.Clear();
    indics_.Clear();
    definitions_.Clear();
    changeTarget_ = -1;
}

void TfrmChart::BoxLabelClicked(TQVIndicBox* box) {
    changeTarget_ = boxes_.IndexOf(box);
    if (changeTarget_ < 0 || !box->Menu() || !box->Label()) {
        return;
    }
    const QPoint point = TQVChartPanes::LabelMenuPoint(box->Label()->Rect(), chartQV_->height());
    box->Menu()->popup(chartQV_->mapToGlobal(point));
}
