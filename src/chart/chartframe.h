#pragma once

#include <QString>

class TfrmChart;
class TQVChartHost;
class TQVPlot;

// How a chart window shows in the frame that hosts it: its caption and its entry in the Charts
// list and tab strip, the title drawn on its chart, its status line (shown by the frame while it
// is the active chart), and the frame's bars and tabs, which change only for the active chart so
// that a chart replaying in the background leaves the active chart's editors alone.
class TQVChartFrame {
  public:
    TQVChartFrame(TfrmChart& chart, TQVChartHost& host, TQVPlot& plot);

    // The title prefix, the tab's text and the window's caption.
    const QString& TitleText() const { return titleText_; }
    const QString& TabText() const { return tabText_; }
    const QString& CaptionText() const { return captionText_; }
    // The window's caption and title (title) and its tab's text (tab).
    void SetCaptions(const QString& title, const QString& tab);
    void UpdateCaptions();

    // The title drawn at the top of the chart.
    QString ChartTitle() const;
    void SetChartTitle(const QString& text);

    // The last status text this window wrote; the frame shows it while the window is active.
    const QString& StatusText() const { return statusText_; }
    void SetStatus(const QString& text);

    void ShowBar(const QString& name, bool shown);
    void ActivateTab(const QString& caption);

  private:
    bool Active() const;

    TfrmChart& chart_;
    TQVChartHost& host_;
    TQVPlot& plot_;
    QString titleText_;
    QString tabText_;
    QString captionText_;
    QString statusText_;
};
