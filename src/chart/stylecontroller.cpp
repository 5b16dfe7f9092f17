// The price styles of a chart window and the price chart's colours, widths and shown parts.

#include "chart/stylecontroller.h"

#include <QAction>
#include <QActionGroup>

#include <algorithm>

#include "analysis/qvfunctionfourier.h"
#include "chart/chartmodel.h"
#include "chart/qvchart.h"
#include "chart/rangeeditor.h"
#include "plot/qvaxis.h"
#include "plot/qvcandleseries.h"
#include "plot/qvfunctionseries.h"
#include "plot/qvlineseries.h"
#include "plot/qvvolumeseries.h"
#include "widgets/colorbox.h"
#include "widgets/rangespinbox.h"

namespace {

// Maps price styles to candle drawing styles; qvpsCandleStick, qvpsCloseLine and any other value
// give CandleStick.
TQVCandleStyle CandleStyle(int priceStyle) {
    switch (priceStyle) {
        case qvpsCandleHiLo:
            return TQVCandleStyle::HighLow;
        case qvpsCandleOpenClose:
            return TQVCandleStyle::OpenClose;
        case qvpsCandleBar:
            return TQVCandleStyle::HighLowTicks;
        case qvpsCandleLine:
            return TQVCandleStyle::Line;
        default:
            return TQVCandleStyle::CandleStick;
    }
}

// Changes only the colour and width, keeping the rest of the series' current pen.
void SetPen(TQVSeries& series, const QColor& color, int width) {
    TQVPen pen = series.Pen();
    pen.Color = color;
    pen.Width = width;
    series.SetPen(pen);
}

}  // namespace

// FollowLook runs before Connect, so the series take the model's look before any editor can change
// it.
TQVStyleController::TQVStyleController(TfrmChart& chart, TQVChartModel& model,
                                       TQVChartSeries& series)
    : chart_(chart), model_(model), series_(series), cmd_(TQVStyleCommands::Create(&chart)) {
    FollowLook();
    Connect();
}

void TQVStyleController::Connect() {
    // The button's int data goes to SelectStyle, which clamps it into the style range.
    connect(cmd_.styleGroup, &QActionGroup::triggered, this,
            [this](QAction* button) { SelectStyle(button->data().toInt()); });

    // The editors write into the model; the series follow it (FollowLook).
    TQVChartModel& m = model_;
    connect(cmd_.cbColorLine, &TQVColorBox::ColorChosen, &m, &TQVChartModel::SetLineColor);
    // In the candle line style the line width also sets the candle pen width; for other styles
    // SelectStyle sets it once qvpsCandleLine is chosen.
    ConnectRangeEditor(
        this, cmd_.spinWidthLine, [&m] { return m.Look().lineWidth; },
        [this](int width) {
            model_.SetLineWidth(width);
            // The candle line style draws the closing line with the candles.
            if (model_.Look().priceStyle == qvpsCandleLine) {
                series_.candle->SetCandlePenWidth(width);
            }
        });
    // The chosen rising colour is also kept in risingColor_, so a later SelectStyle starts from
    // the user's choice rather than from a colour it substituted.
    connect(cmd_.cbColorCandleUp, &TQVColorBox::ColorChosen, this, [this](const QColor& color) {
        model_.SetUpColor(color);
        risingColor_ = color;
    });
    connect(cmd_.cbColorCandleDown, &TQVColorBox::ColorChosen, &m, &TQVChartModel::SetDownColor);
    connect(cmd_.cbColorFourier, &TQVColorBox::ColorChosen, &m, &TQVChartModel::SetFourierColor);
    ConnectRangeEditor(
        this, cmd_.spinWidthFourier, [&m] { return m.Look().fourierWidth; },
        [&m](int width) { m.SetFourierWidth(width); });
    connect(cmd_.cbColorVolume, &TQVColorBox::ColorChosen, &m, &TQVChartModel::SetVolumeColor);
    // Each Hide/Show button flips the model's flag and redraws the view.
    connect(cmd_.btnVisVolume, &QAction::triggered, this, [this] {
        SetVolumeVisible(!model_.Look().volumeVisible);
        chart_.View().UpdateView();
    });
    connect(cmd_.btnVisFourier, &QAction::triggered, this, [this] {
        SetFourierVisible(!model_.Look().fourierVisible);
        chart_.View().UpdateView();
    });
}

void TQVStyleController::EnableStyles(bool enabled) {
    for (QAction* style : cmd_.styleButtons) {
        style->setEnabled(enabled);
    }
}

void TQVStyleController::SelectStyle(int style) {
    // Out-of-range styles are clamped, e.g. -1 gives 0 and kPriceStyleCount gives the last style,
    // so the button index stays in range.
    style = std::clamp(style, 0, kPriceStyleCount - 1);
    model_.SetPriceStyle(style);
    cmd_.styleButtons[style]->setChecked(true);
    TQVCandleSeries& candle = *series_.candle;
    // For the close line the candles keep their style and colours; only the view stops using
    // candles.
    if (style != qvpsCloseLine) {
        candle.SetStyle(CandleStyle(style));
        QColor rising = risingColor_;
        // Example: with risingColor_ white, the HiLo style stores the candle pen colour as the
        // rising colour, while CandleStick keeps white.
        if ((style == qvpsCandleHiLo || style == qvpsCandleBar || style == qvpsCandleLine) &&
            rising == QColor(Qt::white)) {
            // White bars or lines would not show on the white chart.
            rising = candle.Pen().Color;
        }
        // The candles draw the model's rising colour, which a template saves as drawn.
        model_.SetUpColor(rising);
        if (style == qvpsCandleLine) {
            candle.SetCandlePenWidth(model_.Look().lineWidth);
        }
    }
    // Auto zoom is applied again after the view switches between candles and the closing line.
    chart_.View().UseCandles(style != qvpsCloseLine);
    chart_.View().ApplyAutoZoom();
}

void TQVStyleController::SetVolumeVisible(bool visible) {
    model_.SetVolumeVisible(visible);
    // The panes are laid out again after the volume flag changes; the volume colour box takes
    // input only while volume is shown.
    chart_.View().LayoutPanes();
    cmd_.btnVisVolume->setText(visible ? QStringLiteral("Hide") : QStringLiteral("Show"));
    cmd_.btnVisVolume->setToolTip(visible ? QStringLiteral("Hide the Volume Graph")
                                          : QStringLiteral("Show the Volume Graph"));
    cmd_.cbColorVolume->setEnabled(visible);
}

void TQVStyleController::SetFourierVisible(bool visible) {
    model_.SetFourierVisible(visible);
    TQVFunctionSeries& fourier = *series_.fourier;
    // Showing attaches the Fourier analysis to the closing line; hiding removes the function and
    // detaches the source, so a hidden Fourier line keeps no analysis.
    if (visible) {
        fourier.SetSource(series_.line);
        fourier.SetAnalysis<qv::TQVFunctionFourier>();
    } else {
        fourier.RemoveFunction();
        fourier.SetSource(nullptr);
    }
    cmd_.btnVisFourier->setText(visible ? QStringLiteral("Hide") : QStringLiteral("Show"));
    cmd_.btnVisFourier->setToolTip(visible ? QStringLiteral("Hide the Fourier Smooth Line")
                                           : QStringLiteral("Show the Fourier Smooth Line"));
    series_.fourierAxis->SetVisible(visible);
    fourier.SetVisible(visible);
    cmd_.spinWidthFourier->setEnabled(visible);
    cmd_.cbColorFourier->setEnabled(visible);
}

// Reads the model's look into the editors only; the series are not touched.
void TQVStyleController::UpdatePriceEditors() {
    const TQVPriceLook& look = model_.Look();
    cmd_.cbColorLine->SetColor(look.lineColor);
    cmd_.spinWidthLine->ShowValue(look.lineWidth);
    cmd_.cbColorCandleUp->SetColor(look.upColor);
    cmd_.cbColorCandleDown->SetColor(look.downColor);
    cmd_.cbColorFourier->SetColor(look.fourierColor);
    cmd_.spinWidthFourier->ShowValue(look.fourierWidth);
    cmd_.cbColorVolume->SetColor(look.volumeColor);
}

// Each lambda copies one part of the look into its series; each is connected to its model signal
// and also run once here, so the series start in step with the model.
void TQVStyleController::FollowLook() {
    const TQVPriceLook& look = model_.Look();
    const auto line = [this, &look] { SetPen(*series_.line, look.lineColor, look.lineWidth); };
    const auto candles = [this, &look] {
        series_.candle->SetUpColor(look.upColor);
        series_.candle->SetDownColor(look.downColor);
    };
    const auto fourier = [this, &look] {
        SetPen(*series_.fourier, look.fourierColor, look.fourierWidth);
    };
    const auto volume = [this, &look] { series_.volume->SetColor(look.volumeColor); };
    connect(&model_, &TQVChartModel::LinePenChanged, this, line);
    connect(&model_, &TQVChartModel::CandleColorsChanged, this, candles);
    connect(&model_, &TQVChartModel::FourierPenChanged, this, fourier);
    connect(&model_, &TQVChartModel::VolumeColorChanged, this, volume);
    line();
    candles();
    fourier();
    volume();
}
