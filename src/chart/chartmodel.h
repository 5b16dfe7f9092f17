#pragma once

#include <QColor>
#include <QList>
#include <QObject>

#include <optional>

#include "chart/chartstate.h"
#include "chart/qvindics.h"
#include "data/barmodel.h"

class TQVTemplate;

// How a chart's price pane looks: the price style, the closing line's pen, the candles' rising
// and falling colours (the rising one as the candles draw it), the Fourier smoothing line and
// the volume. A new chart starts with the colours its series are made with.
struct TQVPriceLook {
    int priceStyle = 0;  // TQVPriceStyle
    QColor lineColor = Qt::black;
    int lineWidth = 1;
    QColor upColor = Qt::white;
    QColor downColor = Qt::red;
    bool fourierVisible = false;
    QColor fourierColor = Qt::red;
    int fourierWidth = 1;
    bool volumeVisible = false;
    QColor volumeColor = Qt::gray;
};

// The security a chart shows: its source, its symbol with the name and group (market or folder)
// the source's index gives it, and the bar interval.
struct TQVSecurity {
    TQVDataSource source = qvdsSNFeed;
    QString symbol;
    QString name;
    QString group;
    TQVInterval interval = qviMin60;
};

// The bars in view: how many across (the zoom), the position of the last one shown, and whether
// the view ends at the newest bar (and so follows new bars).
struct TQVChartView {
    int points = 0;
    int lastShown = 0;
    bool atEnd = true;
    friend bool operator==(const TQVChartView&, const TQVChartView&) = default;
};

// What a click on the chart does: nothing special, or draw a trend line.
enum class TQVToolMode : int {
    None = 0,
    TrendLine = 2,
};

// The chart tools in use: the crosshair and the magnifier shown, and the tool mode.
struct TQVToolState {
    bool crosshair = false;
    bool magnifier = false;
    TQVToolMode mode = TQVToolMode::None;
    friend bool operator==(const TQVToolState&, const TQVToolState&) = default;
};

// What a chart shows, without any widget: the security, the look of its price pane, its
// indicator records (each with the settings it draws with), the view, the tools in use, the
// back-test position and the state a reopened chart is to be restored to. Templates and the
// workspace are written from it; the controllers write into it and the plot follows it.
class TQVChartModel : public QObject {
    Q_OBJECT
  public:
    explicit TQVChartModel(QObject* parent = nullptr);

    const TQVSecurity& Security() const { return security_; }
    void SetSource(TQVDataSource source) { security_.source = source; }
    // A new symbol has neither name nor group until the source's index gives them.
    void SetSymbol(const QString& symbol);
    void SetSymbolEntry(const QString& name, const QString& group);
    void SetInterval(TQVInterval interval) { security_.interval = interval; }

    const TQVPriceLook& Look() const { return look_; }
    void SetPriceStyle(int style);
    void SetLineColor(const QColor& color);
    void SetLineWidth(int width);
    void SetUpColor(const QColor& color);
    void SetDownColor(const QColor& color);
    void SetFourierVisible(bool visible);
    void SetFourierColor(const QColor& color);
    void SetFourierWidth(int width);
    void SetVolumeVisible(bool visible);
    void SetVolumeColor(const QColor& color);

    // The indicator records: overlays on the price pane, and boxes top to bottom.
    TQVIndics& Overlays() { return overlays_; }
    const TQVIndics& Overlays() const { return overlays_; }
    TQVIndicBoxes& Boxes() { return boxes_; }
    const TQVIndicBoxes& Boxes() const { return boxes_; }
    // Boxes first, then overlays, each in chart order: the order templates and the workspace
    // store them in.
    QList<const TQVIndic*> RecordsInSavedOrder() const;

    const TQVChartView& View() const { return view_; }
    void SetView(const TQVChartView& view);

    const TQVToolState& Tools() const { return tools_; }
    void SetCrosshairShown(bool shown);
    void SetMagnifierShown(bool shown);
    void SetToolMode(TQVToolMode mode);

    // The position of the last bar a back test shows; 0: live.
    int BackTestPosition() const { return backTestPosition_; }
    void SetBackTestPosition(int position);

    // The state a reopened chart is to be restored to once its history is shown, and the state
    // a chart that cannot show it holds (and is stored as) until it is given another security.
    std::optional<TQVChartState>& PendingRestore() { return pendingRestore_; }
    const std::optional<TQVChartState>& PendingRestore() const { return pendingRestore_; }
    std::optional<TQVChartState>& HeldState() { return heldState_; }
    const std::optional<TQVChartState>& HeldState() const { return heldState_; }

    // Takes the look of t (widths of at least 1); the indicators are built by the chart.
    void ApplyLook(const TQVTemplate& t);
    // Writes the look and every record's settings into t.
    void WriteTemplate(TQVTemplate& t) const;

  signals:
    void LinePenChanged();
    void CandleColorsChanged();
    void FourierPenChanged();
    void VolumeColorChanged();
    void ViewChanged();
    void ToolsChanged();
    void BackTestPositionChanged(int position);

  private:
    TQVSecurity security_;
    TQVPriceLook look_;
    TQVIndics overlays_;
    TQVIndicBoxes boxes_;
    TQVChartView view_;
    TQVToolState tools_;
    int backTestPosition_ = 0;
    std::optional<TQVChartState> pendingRestore_;
    std::optional<TQVChartState> heldState_;
};
