#pragma once

#include <QObject>

#include <functional>

#include "chart/kindeditorbars.h"

class TfrmChart;
class TQVChartHost;
class TQVIndic;
class TQVIndicatorsController;

// The editors of a chart window's selected indicator: colour, width, period, hiding and hiding
// all boxes on the "Indicator" bar, and what the editors of each kind act on. The editors change
// the settings the record draws with (what a saved template holds); only the period editor every
// kind shares and the two cycles lists also write into the indicator's definition.
class TQVIndicatorEditors : public QObject, private TQVKindEditTarget {
    Q_OBJECT
  public:
    // The editors of the bar indicators made; all outlive the editors.
    TQVIndicatorEditors(TfrmChart& chart, TQVIndicatorsController& indicators, TQVChartHost& host);
    ~TQVIndicatorEditors() override;

    const TQVKindEditorBars& KindEditors() const { return *kindEditors_; }
    // Shows the settings of record, the selected one, in the editors and its kind's group.
    void Show(const TQVIndic& record);

  private:
    void Connect();
    // The editors follow whether the selected record is shown.
    void UpdateIndicatorEditors();
    // After an edit of the selected record's settings: its list entry shows the line's title and
    // the pane it is drawn on fits its values.
    void SettingsEdited(TQVIndic& record);
    void SetPeriodIndic(int value);
    void ToggleSelectedVisible();
    void ToggleAllBoxes();
    // The general pen editors: the line's pen, and the companions that follow it.
    void EditMainPen(const std::function<void(TQVPen&)>& change);
    // What the kinds' editors act on.
    const TQVIndicator* SelectedSettings(const TQVIndicatorKind& kind) const override;
    void Edit(const TQVIndicatorKind& kind, const Change& change, TQVEditScope scope) override;
    void EditPens(const TQVIndicatorKind& kind, const Change& change) override;
    void ToggleCompanion(const TQVIndicatorKind& kind, TQVCompanion which) override;

    TfrmChart& chart_;
    TQVIndicatorsController& indicators_;
    TQVChartHost& host_;
    TQVKindEditorBars* kindEditors_ = nullptr;
};
