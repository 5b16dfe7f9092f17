#pragma once

#include <QColor>

#include "plot/qvseries.h"

// The price series: one candle per point in one of the candle styles, drawn only for the points
// within the horizontal axis' range. Rising candles (close >= open) take UpColor, falling ones
// DownColor. Bodies are CandleWidth pixels wide with an outline in the pen's colour,
// CandlePenWidth wide; high-low lines are HighLowPenWidth wide, in the pen's colour beside a
// body and in the candle's colour in the bar styles. The line style draws the closes in UpColor
// with the candle pen's width.
class TQVCandleSeries : public TQVSeries {
    Q_OBJECT
  public:
    explicit TQVCandleSeries(TQVPlot& plot);

    TQVCandleStyle Style() const { return style_; }
    void SetStyle(TQVCandleStyle style);
    QColor UpColor() const { return upColor_; }
    void SetUpColor(const QColor& color);
    QColor DownColor() const { return downColor_; }
    void SetDownColor(const QColor& color);
    int CandleWidth() const { return candleWidth_; }
    void SetCandleWidth(int pixels);
    int CandlePenWidth() const { return candlePenWidth_; }
    void SetCandlePenWidth(int pixels);
    int HighLowPenWidth() const { return highLowPenWidth_; }
    void SetHighLowPenWidth(int pixels);

    std::optional<std::pair<double, double>> ValueRange(double xMinimum,
                                                        double xMaximum) const override;

  private:
    TQVCandleStyle style_ = TQVCandleStyle::CandleStick;
    QColor upColor_ = Qt::white;
    QColor downColor_ = Qt::red;
    int candleWidth_ = 10;
    int candlePenWidth_ = 1;
    int highLowPenWidth_ = 1;
};
