#pragma once

#include <QMdiSubWindow>
#include <QString>

#include "chart/chartcommands.h"
#include "chart/chartenvironment.h"
#include "chart/charthost.h"
#include "data/barmodel.h"

class QLabel;
class TQVInterfaceData;
struct TQVSymbolEntry;

// A chart window: one security at one bar interval from one data source, shown as a child
// window of its host, the main window. It registers in the host's Charts list and tab strip,
// keeps its captions there, and offers its commands to the host's groups of the same names
// while it is the active chart. It reaches the feeds and the user's defaults through its
// environment, and never asks which feed it talks to.
//
// This is the window's frame: data source, symbol and interval choice, captions and titles,
// and reloading. The chart drawing, its series data source and indicators build on it.
class TfrmChart : public QMdiSubWindow {
    Q_OBJECT
  public:
    // Host and environment outlive the window.
    TfrmChart(TQVChartHost& host, TQVChartEnvironment& env);
    ~TfrmChart() override;

    TQVDataSource SourceKind() const { return sourceKind_; }
    TQVInterval Interval() const { return interval_; }
    const QString& Symbol() const { return symbol_; }
    const QString& SecurityName() const { return securityName_; }
    const QString& SecuritySource() const { return securitySource_; }
    QString ChartTitle() const;
    const QString& TabText() const { return tabText_; }
    const TQVChartCommands& Commands() const { return cmd_; }
    QList<TQVCommandBar*> CommandBars() const { return cmd_.Bars(); }

    void SelectSource(TQVDataSource kind);
    void SelectSymbol(const QString& text);
    void SelectInterval(TQVInterval interval);
    // Puts text into the symbol box as if the user had entered it.
    void EnterSymbol(const QString& text);
    // Requests the history again for the current symbol and interval.
    void ReloadChart();
    void LoadHistory();
    void SetChartTitle(const QString& text);
    // The main window calls this each time the window becomes the active chart.
    void Activated();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void ConnectCommands();
    void FirstShown();
    void UpdateIntervalButtons();
    void CheckIntervalButton();
    void UpdateDefaultIntervalButton();
    void UpdatePointsLabel();
    void RefreshSymbolList();
    void UpdateCaptions();
    TQVInterfaceData* SourceInterface() const;
    bool FindEntry(const QString& symbol, TQVSymbolEntry& entry) const;
    void SymbolReturnPressed();

    TQVChartHost& host_;
    TQVChartEnvironment& env_;
    TQVChartCommands cmd_;
    QLabel* lblTitle_;

    bool shown_ = false;
    bool activationPending_ = false;
    bool firstShow_ = false;
    TQVDataSource sourceKind_ = qvdsSNFeed;
    QString symbol_;
    QString securityName_;
    QString securitySource_;
    TQVInterval interval_ = qviMin60;
    QString tabText_;
    QString captionText_;
};
