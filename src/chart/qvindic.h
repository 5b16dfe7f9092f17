#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "chart/qvindicator.h"
#include "plot/qvfunctionseries.h"

class TQVIndicatorKind;
class TQVPlot;

// The title of an indicator, as its kind writes it: "Moving Average (18)", "Bollinger Bands
// (20:2.5)", "Cycles-Trig (All Cycles)", "MACD (26:12:9)", "TrueOBOS"; empty for the kinds
// without a function (None, Relative Price, OBV, OBVO, Volatility).
QString IndicatorTitle(const TQVIndicator& def);

// An indicator drawn on a chart, built from its definition by its kind (TQVIndicatorKind): an
// overlay, a line on the price pane that shares the price axes. TQVIndicBox draws the kinds of
// the boxes in a pane of their own.
//
// The creator sets Chart before Build and, after it, gives Series its source (the candle series)
// and, for an overlay, the candle series' axes (a box puts its line on its own axes). The
// definition is not owned; it must outlive the record. The line and its companions (the Bollinger
// lower band, the MACD signal line and histogram, the Cycles-Array smoothing line) are owned by the
// chart and freed with the record. The settings hold every pen the record draws with.
class TQVIndic : public QObject {
    Q_OBJECT
  public:
    explicit TQVIndic(int id = 0);
    ~TQVIndic() override;
    TQVIndic(const TQVIndic&) = delete;
    TQVIndic& operator=(const TQVIndic&) = delete;

    // The identifier the owning collection gave the record (never reused within it).
    int Id() const { return id_; }

    TQVPlot* Chart() const;
    void SetChart(TQVPlot* chart);
    // The main line; nullptr before Build (or when built without a chart).
    TQVFunctionSeries* Series() const;
    TQVIndicator* Indicator() const { return indicator_; }
    // Shown or hidden; changed only by SetVisible (the definition's Active keeps its value).
    bool Visible() const { return visible_; }

    // Makes the line of the definition on Chart: pen from the definition, function with its
    // settings, title, hidden; then SetVisible(def.Active). Without a chart only the definition
    // is kept. Building again frees what the previous build made.
    virtual void Build(TQVIndicator& def);
    // Shows or hides the line with its companions.
    virtual void SetVisible(bool visible);

    // What the record draws: the parameters its line's function runs with and the pens of its
    // lines. A copy of the definition at Build, with the widths the lines draw (at least 1); the
    // editors change them through ApplySettings and ApplyPens without writing into the
    // definition.
    const TQVIndicator& Settings() const { return settings_; }
    const TQVIndicatorKind& Kind() const;
    // Binds the function of settings' kind with its parameters (replacing the current one), then
    // does what ApplyPens does, and retitles the line.
    virtual void ApplySettings(const TQVIndicator& settings);
    // Gives the line and its companions the settings' pens and shows the companions as their
    // switches say; the function stays.
    void ApplyPens(const TQVIndicator& settings);
    // The title of Settings() as the line carries it: empty for a kind this record does not draw.
    virtual QString Title() const;

    // A companion line's own shown state: the MACD signal line and histogram and the Cycles-Array
    // smoothing line can be switched off alone (kept in Settings(), not in the definition); the
    // line is drawn while the record is shown and this is on. Other lines are always on.
    bool CompanionShown(TQVCompanion which) const;
    void SetCompanionShown(TQVCompanion which, bool shown);

  protected:
    // Makes what the record draws on Chart, hidden (the overlay: Series with the definition's
    // pen), and frees it again.
    virtual void CreateParts(const TQVIndicator& def);
    virtual void ReleaseParts();
    // Creates Series on Chart with the definition's pen, hidden.
    void CreateSeries(const TQVIndicator& def);
    // Binds the function of the settings' kind; false when the kind is not drawn in this
    // record's pane.
    virtual bool BindFunction(const TQVIndicator& settings);
    // The settings as the lines draw them: widths of at least one pixel.
    TQVIndicator Drawable(const TQVIndicator& settings) const;
    // Sets the title of the line (and of the lines that share it).
    virtual void SetTitle(const QString& title);
    // Shows or hides the companion lines as the record and their own state say.
    void ShowCompanions();
    // Frees the line and its function; what the overlay's destruction does.
    void ReleaseSeries();

  private:
    const int id_;
    QPointer<TQVPlot> chart_;
    QPointer<TQVFunctionSeries> series_;
    TQVIndicator* indicator_ = nullptr;
    bool visible_ = false;
    TQVIndicator settings_;
};
