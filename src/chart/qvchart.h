#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>
#include <utility>

#include "chart/chartcommands.h"
#include "chart/chartenvironment.h"
#include "chart/charthost.h"
#include "chart/chartmodel.h"
#include "chart/chartpanes.h"
#include "chart/chartstate.h"
#include "chart/historycontroller.h"
#include "chart/kindeditorbars.h"
#include "chart/qvindicator.h"
#include "chart/qvindics.h"
#include "chart/qvtemplate.h"
#include "chart/sourcecontroller.h"
#include "chart/stylecontroller.h"
#include "chart/viewcontroller.h"
#include "data/barmodel.h"

class QAction;
class TQVBackTestController;
class TQVPlot;
class TQVSeries;
class TQVSeriesDataSource;
class TQVToolsController;
struct TQVCsvOptions;

// A chart window: one security at one bar interval from one data source, shown as a child
// window of its host, the main window. It registers in the host's Charts list and tab strip,
// keeps its captions there, and offers its commands to the host's groups of the same names
// while it is the active chart. It reaches the feeds and the user's defaults through its
// environment, and never asks which feed it talks to.
//
// It owns its chart (chartQV) with the candle, closing-line, volume and Fourier series, the
// series data source that fills them, its template and its indicator records. Data-source
// events are only recorded (PendingEvent) and acted on once the chart has drawn them, through
// a 10 ms one-shot timer. The window's behaviour is spread over files named after it:
// qvchart.cpp (life cycle), sourcecontroller.cpp (source, symbol, interval), charthistory.cpp
// (history and events), chartview.cpp (price styles and view range), chartpanes.cpp (pane
// logic), charttemplates.cpp (templates), chartindicators.cpp (indicator records) and
// chartexport.cpp (export); toolscontroller.cpp with trendlinecontroller.cpp (drawing and
// reading aids) and backtestcontroller.cpp (back-test replay) are controllers of their own.
class TfrmChart : public QMdiSubWindow, private TQVKindEditTarget {
    Q_OBJECT
  public:
    // Host and environment outlive the window.
    TfrmChart(TQVChartHost& host, TQVChartEnvironment& env);
    ~TfrmChart() override;

    // State.
    TQVDataSource SourceKind() const { return model_.Security().source; }
    TQVInterval Interval() const { return model_.Security().interval; }
    const QString& Symbol() const { return model_.Security().symbol; }
    QString ChartTitle() const;
    const QString& TitleText() const { return titleText_; }
    const QString& TabText() const { return tabText_; }
    const QString& CaptionText() const { return captionText_; }
    // The last status text this window wrote; the frame shows it while the window is active.
    const QString& StatusText() const { return statusText_; }

    // Parts.
    const TQVChartCommands& Commands() const { return cmd_; }
    QList<TQVCommandBar*> CommandBars() const;
    // The controllers of the command groups.
    TQVSourceController& Source() const { return *source_; }
    TQVHistoryController& History() const { return *history_; }
    TQVViewController& View() const { return *view_; }
    TQVStyleController& Style() const { return *style_; }
    const TQVChartModel& Model() const { return model_; }
    // The editors of the kinds that have groups of their own.
    const TQVKindEditorBars& KindEditors() const { return *kindEditors_; }
    TQVPlot& Chart() const { return *chartQV_; }
    const TQVChartSeries& ChartSeries() const { return series_; }
    TQVSeriesDataSource& DataSource() const { return *dataSource_; }
    const TQVTemplate& Template() const { return *template_; }
    const QString& TemplateFile() const { return templateFile_; }
    TQVIndics& Indics() { return model_.Overlays(); }
    TQVIndicBoxes& Boxes() { return model_.Boxes(); }
    const TQVChartPanes& Panes() const { return panes_; }
    TQVToolsController& Tools() const { return *tools_; }
    TQVBackTestController& BackTest() const { return *backTest_; }

    // Data source, symbol and interval, as the main window chooses them.
    void SelectSource(TQVDataSource kind) { source_->SelectSource(kind); }
    void SelectInterval(TQVInterval interval) { source_->SelectInterval(interval); }
    void EnterSymbol(const QString& text) { source_->EnterSymbol(text); }
    bool SymbolListed(const QString& symbol) const { return source_->SymbolListed(symbol); }

    // The history, as the main window asks for it.
    void LoadHistory() { history_->LoadHistory(); }
    void ReloadChart() { history_->ReloadChart(); }

    // Titles, captions, status line and enabled commands (chartcaptions.cpp).
    void EnableCommands(bool enabled);
    void SetChartTitle(const QString& text);
    // The window's caption and title (title) and its tab's text (tab).
    void SetCaptions(const QString& title, const QString& tab);
    void SetStatus(const QString& text);
    // A chart without a symbol: "New Chart" captions and the close line.
    void ShowNewChart();

    // The candles or the closing line, whichever draws.
    TQVSeries* PriceSeries() const { return view_->PriceSeries(); }
    // What the source says of the history (rows of a file it skipped) shows in the status line.
    void ShowHistoryNote() { SetStatus(history_->HistoryNote()); }
    // The indicator boxes' labels below the tool label.
    void PlaceLabels();
    // What a new history asks of the other groups: the indicators cleared, the stored view of
    // a reopened chart.
    void ClearIndicators();
    void TryRestoreView();
    // A template the user chose replaces the indicators a reopened chart was still to draw.
    void ForgetRestoredIndicators();

    // Indicator records (chartindicators.cpp): a box or an overlay built from def on the chart,
    // its line fed by the candles. def must outlive the record.
    TQVIndicBox& AddBoxRecord(TQVIndicator& def);
    TQVIndic& AddOverlayRecord(TQVIndicator& def);
    // The box whose label was clicked last; -1 for none.
    int ChangeTarget() const { return changeTarget_; }

    // Indicator management (chartindicators.cpp, chartindicatoreditors.cpp)
    // Adds an indicator of a kind (an IndicatorType code) with the kind's defaults and selects it.
    void AddIndicator(int code);
    // Replaces the indicator of the box at ChangeTarget by one of a kind, with its defaults.
    void ChangeIndicator(int code);
    // Lists the overlays and then the boxes in cbIndics and selects entry index (none when the
    // list is empty), which runs SelectIndicator.
    void RebuildIndicatorList(int index);
    // Shows the editors of the list's selected record.
    void SelectIndicator();
    void UpdateIndicatorEditors();
    // The selected record: Indics()[SelectedIndex()] or Boxes()[SelectedIndex()]; -1 for none.
    bool SelectedIsOverlay() const { return selectedIsOverlay_; }
    int SelectedIndex() const { return selectedIndex_; }
    // A click on an overlay line selected it (the background click that follows reads it).
    bool OverlayClicked() const { return overlayClicked_; }
    // Whether an overlay line took the click the background reports now; clears it.
    bool TakeOverlayClick() { return std::exchange(overlayClicked_, false); }
    // Selects the list entry whose text is title; false when there is none.
    bool SelectEntryTitled(const QString& title);
    // Takes the window's links out of the frame's quick-access bar (Activated puts them there).
    void RemoveQuickLinks();

    // Templates (charttemplates.cpp).
    void SelectTemplate(const QString& file);
    void ListTemplates();
    void ApplyTemplate();
    // Saves the chart's layout as "<name>.xml" and selects it; false when the save failed.
    bool SaveTemplateAs(const QString& name);
    // The template commands, as their buttons run them.
    void TemplateChosen(int index);
    void MakeTemplateDefault();
    void DeleteTemplate();
    void SaveTemplate();

    // Export (chartexport.cpp).
    bool ExportCsv(const QString& fileName, const TQVCsvOptions& options, QString* error = nullptr);
    QString CsvText(const TQVCsvOptions& options) const;
    void ShowExport();

    // The main window calls this each time the window becomes the active chart.
    void Activated();

    // The workspace (chartworkspace.cpp): what the window is stored as when the program
    // closes, and reopening it at the next start.
    TQVChartState StoredState() const;
    // Before a stored chart is given its source: its template, and the view to restore.
    void PrepareRestore(const TQVChartState& state);
    // Restores the prepared view once the history has been shown: now when it has, else when
    // the window has acted on it.
    void RestoreView();
    // Shows the window empty with the reason it cannot show state, which it is stored as until
    // the user gives it another source or symbol.
    void HoldState(const TQVChartState& state, const QString& reason);
    // Waiting for a history, or holding one not yet acted on.
    bool IsLoading() const { return history_->IsLoading(); }

    // Frame bars and tabs change only for the active chart: a chart replaying in the
    // background leaves the active chart's editors alone.
    void ShowFrameBar(const QString& name, bool shown);
    void ActivateFrameTab(const QString& caption);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // Life cycle (qvchart.cpp).
    void BuildChart();
    void ConnectTemplateCommands();
    void FirstShown();

    void UpdateCaptions();

    // charttemplates.cpp
    void LoadTemplateFile(const QString& file);
    // Loads file into the template; false, after telling the user, when it cannot be read.
    bool ReadTemplate(const QString& file);
    // The other open charts list the template folder anew.
    void RefreshOtherTemplateLists();
    void UpdateTemplateDefaultButton();
    QString SelectedTemplateFile() const;

    // chartindicators.cpp
    void BoxLabelClicked(TQVIndicBox* box);

    // Indicator management (chartindicators.cpp, chartindicatoreditors.cpp)
    void ConnectIndicatorCommands();
    void ConnectKindEditors();
    void AddQuickLinks();
    // The selected record, or nullptr; with kind, only a record of that kind.
    TQVIndic* SelectedRecord() const;
    TQVIndic* SelectedRecord(const TQVIndicatorKind& kind) const;
    // The list entry of the selected record; -1 for none.
    int SelectedEntry() const;
    void OverlayLineClicked(const TQVSeries* line);
    // Shows or hides one of the frame's indicator groups for this chart; Activated shows them
    // again as this chart left them.
    void ShowIndicatorGroup(const QString& name, bool shown);
    void RestoreIndicatorGroups();
    // After an edit of the selected record's settings: its list entry shows the line's title and
    // the pane it is drawn on fits its values.
    void SettingsEdited(TQVIndic& record);
    void SetPeriodIndic(int value);
    void ToggleSelectedVisible();
    void RemoveSelected();
    void ToggleAllBoxes();
    // The general pen editors: the line's pen, and the companions that follow it.
    void EditMainPen(const std::function<void(TQVPen&)>& change);
    // What the kinds' editors act on.
    const TQVIndicator* SelectedSettings(const TQVIndicatorKind& kind) const override;
    void Edit(const TQVIndicatorKind& kind, const Change& change, TQVEditScope scope) override;
    void EditPens(const TQVIndicatorKind& kind, const Change& change) override;
    void ToggleCompanion(const TQVIndicatorKind& kind, TQVCompanion which) override;

    TQVChartHost& host_;
    TQVChartEnvironment& env_;
    TQVChartCommands cmd_;
    std::unique_ptr<TQVSourceController> source_;
    std::unique_ptr<TQVHistoryController> history_;
    std::unique_ptr<TQVViewController> view_;
    std::unique_ptr<TQVStyleController> style_;
    TQVPlot* chartQV_ = nullptr;
    TQVChartSeries series_;
    TQVChartPanes panes_;
    TQVSeriesDataSource* dataSource_ = nullptr;

    // The look of the price pane and the indicator records, which templates and the workspace
    // are written from; the definitions the records were built from live until the records are
    // cleared (the template's own are replaced when another file is loaded).
    TQVChartModel model_;
    TQVIndicators definitions_;
    int changeTarget_ = -1;
    // Indicator management: the selection, and the frame groups this chart shows.
    bool selectedIsOverlay_ = false;
    int selectedIndex_ = -1;
    bool overlayClicked_ = false;
    QHash<QString, bool> indicatorGroups_;
    TQVKindEditorBars* kindEditors_ = nullptr;
    QList<QPointer<QAction>> quickLinks_;
    std::unique_ptr<TQVTemplate> template_;
    QString templateFile_;
    // The template file cannot be read: another template draws in its place.
    bool templateStandIn_ = false;

    bool shown_ = false;
    bool activationPending_ = false;
    QString titleText_;
    QString tabText_;
    QString captionText_;
    QString statusText_;

    // The workspace: the view to restore (applied once armed and the history is shown), and
    // the state held by a window that cannot show it.
    std::vector<TQVStoredIndicator> StoredIndicators() const;
    std::vector<TQVStoredTrendLine> StoredTrendLines() const;
    // The indicators a reopened chart draws in place of its template's, once.
    std::optional<std::vector<TQVStoredIndicator>> TakeRestoredIndicators();
    void RestoreTrendLines(const std::vector<TQVStoredTrendLine>& lines);
    std::optional<TQVChartState> restore_;
    bool restoreArmed_ = false;
    std::optional<TQVChartState> held_;

    // The command groups with controllers of their own, made in this order after the chart.
    std::unique_ptr<TQVToolsController> tools_;
    std::unique_ptr<TQVBackTestController> backTest_;
};
