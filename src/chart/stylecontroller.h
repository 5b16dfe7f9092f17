#pragma once

#include <QColor>
#include <QList>
#include <QObject>

#include "chart/chartpanes.h"

class QAction;
class QActionGroup;
class TfrmChart;
class TQVChartModel;
class TQVColorBox;
class TQVCommandBar;
class TQVRangeSpinBox;

// The "Chart Style" and "Price Chart" bars of a chart window.
struct TQVStyleCommands {
    // "Chart Style": one button per price style (exactly one down, indexed by TQVPriceStyle)
    // and "Stairs", which is never enabled.
    TQVCommandBar* tbarStyle = nullptr;
    QActionGroup* styleGroup = nullptr;
    QAction* styleButtons[kPriceStyleCount] = {};
    QAction* btnStyleStairs = nullptr;

    // "Price Chart": colours, widths and visibility of the closing line, the candles, the
    // Fourier line and the volume bars.
    TQVCommandBar* tbarPriceEdit = nullptr;
    TQVColorBox* cbColorLine = nullptr;
    TQVRangeSpinBox* spinWidthLine = nullptr;
    TQVColorBox* cbColorCandleUp = nullptr;
    TQVColorBox* cbColorCandleDown = nullptr;
    TQVColorBox* cbColorFourier = nullptr;
    TQVRangeSpinBox* spinWidthFourier = nullptr;
    QAction* btnVisFourier = nullptr;
    TQVColorBox* cbColorVolume = nullptr;
    QAction* btnVisVolume = nullptr;

    // Builds the bars and their items, owned by owner.
    static TQVStyleCommands Create(QWidget* owner);
};

// How a chart window's price pane looks: the price style, the pens of the closing line, the
// candles and the Fourier line, and the volume. Its editors write into the chart model, and the
// series follow the model.
class TQVStyleController : public QObject {
    Q_OBJECT
  public:
    TQVStyleController(TfrmChart& chart, TQVChartModel& model, TQVChartSeries& series);

    const TQVStyleCommands& Commands() const { return cmd_; }
    QList<TQVCommandBar*> Bars() const { return {cmd_.tbarStyle, cmd_.tbarPriceEdit}; }

    void SelectStyle(int style);
    void SetVolumeVisible(bool visible);
    void SetFourierVisible(bool visible);
    // The candles rise in this colour in the styles that show it on white (a template's, or the
    // one chosen); the others draw white as the candles' outline colour.
    void SetRisingColor(const QColor& color) { risingColor_ = color; }
    void UpdatePriceEditors();
    // The style buttons, which need bars.
    void EnableStyles(bool enabled);

  private:
    void Connect();
    // The series draw the model's pens and colours.
    void FollowLook();

    TfrmChart& chart_;
    TQVChartModel& model_;
    TQVChartSeries& series_;
    TQVStyleCommands cmd_;
    QColor risingColor_ = Qt::white;
};
