#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <bitset>

#include "data/barmodel.h"

class QAction;
class QActionGroup;
class QLineEdit;
class QWidget;
class TfrmChart;
class TQVChartEnvironment;
class TQVChartHost;
class TQVChartModel;
class TQVCommandBar;
class TQVInterfaceData;
class TQVSeriesDataSource;
class TQVSymbolPicker;
struct TQVSymbolEntry;

// The "Data" and "Interval" bars of a chart window and the items in them.
struct TQVSourceCommands {
    // "Data": the symbol box, the data source menu, reload, export and close.
    TQVCommandBar* tbarData = nullptr;
    TQVSymbolPicker* cbSecurity = nullptr;
    QAction* btnDataSource = nullptr;
    // One button per kind of data source, exactly one down; only the feeds' are ever shown.
    QAction* btnSNFeed = nullptr;
    QAction* btnESignal = nullptr;
    QAction* btnMStock = nullptr;
    QAction* btnSNText = nullptr;
    QAction* btnSourceDefault = nullptr;
    // "Data Folder:": the folder a source of price files reads, shown for such sources only,
    // and the button that chooses another.
    QAction* itemDataPath = nullptr;
    QLineEdit* editDataPath = nullptr;
    QAction* btnDataPath = nullptr;
    QAction* btnDataRefresh = nullptr;
    QAction* btnDataExport = nullptr;
    QAction* btnClose = nullptr;

    // "Interval": one button per offered interval (exactly one down), the default-interval
    // button and the toggle that opens a new chart for the next chosen interval.
    TQVCommandBar* tbarInterval = nullptr;
    QActionGroup* intervalGroup = nullptr;
    QAction* intervalButtons[kIntervalCount] = {};
    QAction* btnIntervalDefault = nullptr;
    QAction* btnIntervalNew = nullptr;

    // The source button of a kind of data source; nullptr for none.
    QAction* SourceButton(TQVDataSource source) const;

    // Builds the bars and their items, owned by owner.
    static TQVSourceCommands Create(QWidget* owner);
};

// Chooses what a chart window shows: the data source, the symbol from the source's index and the
// bar interval, which it keeps in the chart model; it owns the "Data" and "Interval" bars.
class TQVSourceController : public QObject {
    Q_OBJECT
  public:
    TQVSourceController(TfrmChart& chart, TQVChartHost& host, TQVChartEnvironment& env,
                        TQVChartModel& model, TQVSeriesDataSource& dataSource);

    const TQVSourceCommands& Commands() const { return cmd_; }
    QList<TQVCommandBar*> Bars() const { return {cmd_.tbarData, cmd_.tbarInterval}; }

    void SelectSource(TQVDataSource kind);
    void RefreshSymbolList();
    void SelectSymbol(const QString& text);
    // Puts text into the symbol box as if the user had entered it.
    void EnterSymbol(const QString& text);
    void SelectInterval(TQVInterval interval);
    // Whether the source lists the symbol; false while the source is off.
    bool SymbolListed(const QString& symbol) const;

    // The window is shown the first time: the feeds' source buttons appear and the default
    // source is chosen; its symbol list is filled once the window is activated.
    void FirstShown();
    // The window became the active chart: the frame's "Data" caption and the default buttons,
    // which another chart may have changed.
    void Activated();
    // The symbol box and the source menu take input (not while a history is requested).
    void EnableChoice(bool enabled);
    // Reload and export, which need bars.
    void EnableCommands(bool enabled);

  private:
    void Connect();
    void UpdateIntervalButtons();
    void EnableIntervals(const std::bitset<kIntervalCount>& offered);
    // wanted when offered, else the default interval when offered, else the finest offered.
    TQVInterval OfferedInterval(TQVInterval wanted,
                                const std::bitset<kIntervalCount>& offered) const;
    void CheckIntervalButton();
    void UpdateDefaultIntervalButton();
    TQVInterfaceData* SourceInterface() const;
    bool FindEntry(const QString& symbol, TQVSymbolEntry& entry) const;
    void ShowSymbolEntries(const TQVInterfaceData& index);

    TfrmChart& chart_;
    TQVChartHost& host_;
    TQVChartEnvironment& env_;
    TQVChartModel& model_;
    TQVSeriesDataSource& dataSource_;
    TQVSourceCommands cmd_;
    // Between the first show and the first activation the source is chosen afresh and its symbol
    // list waits for the activation.
    bool firstShowing_ = false;
    // Keeps the symbol list in step with the index of the source it shows.
    QMetaObject::Connection indexChanged_;
};
