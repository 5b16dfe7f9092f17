#pragma once

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QMultiHash>
#include <QSet>
#include <QString>
#include <QTimer>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "data/feedservices.h"
#include "data/interfacedata.h"
#include "data/notifycoalescer.h"
#include "data/textfile/pricefile.h"
#include "data/textfile/pricefolder.h"

// What the interface to a folder of price files works with.
struct TQVTextServices {
    TQVFeedServices feed;
    QString folder;  // the user's folder of price files
};

// The data interface to a folder of the user's price files. Every price file in the folder and
// its subfolders one level down is a symbol of the index (the subfolder is its Folder, passed
// back as Source); the index follows files that come and go, and marks files that cannot be
// charted with the reason. Files are read whole only when a symbol's intervals or history are
// asked for. A file offers the interval of its bar spacing and those joined from it. The files
// of open histories are watched: bars written to them reach the histories' data sources
// through BarsChanged, at most once per RTD ms for each history. The interface is entitled
// while its folder can be read; it never writes into the folder.
class TQVInterfaceText : public TQVInterfaceData {
    Q_OBJECT
  public:
    TQVInterfaceText(TQVTextServices services, QObject* owner);
    ~TQVInterfaceText() override;

    // Daily, weekly and monthly bars and the intraday intervals, as the files allow; the
    // folder is chosen in the "Sharenet DN Data Settings" group.
    static const TQVFeedTraits& FeedTraits();

    int RequestHistory(const QString& source, const QString& symbol, TQVInterval interval,
                       int bars) override;
    // Reads the symbol's file anew each time, apart from the open histories.
    std::unique_ptr<TQVHistoryReader> HistoryReader(const QString& source, const QString& symbol,
                                                    TQVInterval interval, int bars) override;
    void ReleaseFeed(int handle) override;
    bool IsHistoryReady(int handle) override;
    int GetNumBars(int handle) override;
    void GetBar(int handle, int index, PriceBar& bar) override;
    // Lists the folder's price files.
    void LoadIndex() override;
    void AttachDataSource(int handle, TQVBarListener* source) override;
    bool IsEntitled() const override { return entitledCopy_; }
    // The intervals the symbol's file offers; none when it cannot be charted (its index entry's
    // Problem then says why). A file is read once while it stays unchanged.
    std::bitset<kIntervalCount> SymbolIntervals(const TQVSymbolEntry& entry) override;
    // Lists the new folder; open histories carry on from their files.
    void SetFolder(const QString& folder) override;
    // The rows its file skipped, and the order its dates were read in.
    QString HistoryNote(int handle) const override;

    const QString& Folder() const { return services_.folder; }
    // The files of the folder, with what is known of them.
    TQVPriceFolder& PriceFolder() { return folder_; }

  private:
    // One open history: the file it is read from and its bars at its interval.
    struct History {
        std::shared_ptr<TQVPriceFile> file;
        TQVInterval interval = qviDaily;
        // The oldest bar the request kept; bars that arrive later are added after it.
        double firstKept = 0;
        std::vector<PriceBar> bars;
        TQVBarListener* listener = nullptr;
    };
    // What is known of a file that was read, while it stays unchanged.
    struct Facts {
        qint64 size = -1;
        QDateTime modified;
        std::bitset<kIntervalCount> intervals;
    };

    void CheckFolder();
    // Shows the folder's files as the index.
    void TakeIndex();
    void LogCount() const;
    int OpenHistory(const QString& source, const QString& symbol, TQVInterval interval, int bars);
    // Logs why no history is given, and keeps it as the refusal; returns 0.
    int Refuse(const QString& why);
    std::bitset<kIntervalCount> IntervalsOf(const TQVSymbolEntry& entry);
    // The index position of a symbol: its folder and symbol, else the one symbol of that name
    // in the index, without regard to case.
    std::optional<size_t> Find(const QString& source, const QString& symbol) const;
    // The file of an index position, read; the one of an open history when there is one.
    std::shared_ptr<TQVPriceFile> Read(size_t position);
    // Logs what a reading of the file found (once per file for each kind of finding) and shows
    // a problem in the file's index entry.
    void Report(const TQVPriceFile& file);
    // Rebuilds a history's bars from its file; true when they changed.
    static bool Rebuild(History& history);

    void Watch(const std::shared_ptr<TQVPriceFile>& file);
    void Unwatch(const QString& path);
    void MarkDue(const QString& path);
    void RefreshDue();
    void TellBarsChanged(int handle);

    void Log(const QString& title, const QString& text, int level = 1) const;
    // Logs a finding about a file once.
    void LogOnce(const QString& kind, const QString& path, const QString& text);

    TQVTextServices services_;
    bool entitledCopy_ = false;
    TQVPriceFolder folder_;
    QMultiHash<QString, size_t> bySymbol_;  // positions in the folder's list, by case-folded symbol
    std::map<QString, Facts> facts_;        // by path
    std::shared_ptr<TQVPriceFile> lastRead_;
    std::map<int, History> histories_;
    int nextHandle_ = 1;
    std::map<QString, std::shared_ptr<TQVPriceFile>> watched_;  // by path
    std::set<QString> due_;
    QFileSystemWatcher watcher_;
    QTimer refreshTimer_;
    QTimer pollTimer_;
    TQVNotifyCoalescer notifier_;
    QSet<QString> logged_;
};
