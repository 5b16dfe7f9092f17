#pragma once

#include <QChar>
#include <QObject>
#include <QString>
#include <QTimer>

#include <stdexcept>
#include <vector>

#include "base/synchttpclient.h"
#include "data/barmodel.h"
#include "data/sharenet/snbarupdate.h"
#include "data/sharenet/snservices.h"

// A download failure below HTTP (no connection, a cut-off answer, a cache file that cannot be
// written): the request as a whole fails.
class TQVHistoryDownloadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The bars of one history request of the line-feed service: downloaded over HTTP into the
// cache folder, read into memory, and afterwards kept current by the feed's live prices and
// heartbeats. One record serves one feed handle. It keeps its own copy of the services, as a
// download in progress may outlive the feed that started it.
class TQVSecuritySNet : public QObject {
    Q_OBJECT
  public:
    TQVSecuritySNet(int handle, const TQVSharenetServices& services, QObject* parent = nullptr);

    // The interval kind ('D', 'W', 'M' or 'I') and minutes of a chart interval. The intervals
    // that no service supports map to intraday with 0 minutes.
    static void IntervalOf(TQVInterval interval, QChar& kind, int& minutes);

    int Handle() const { return handle_; }
    bool HistoryOK() const { return historyOK_; }
    int Count() const { return static_cast<int>(priceRec_.size()); }

    void SetMarket(const QString& market) { market_ = market; }
    void SetInterval(QChar kind, int minutes);
    void SetBarsWanted(int bars) { barsWanted_ = bars; }
    // Stores a changed symbol and, once the market is set, downloads its history. Processes
    // events while it waits; throws TQVHistoryDownloadError when the request fails as a whole.
    void SetSymbol(const QString& symbol);
    void DownloadHistory();

    // Live prices are applied from one second after this call on.
    void StartLive();
    // Applies a price or heartbeat record to the bars; true when they changed.
    bool ApplyUpdate(const TQVParsedUpdate& update);
    // The bar at a GetBar index: 0 the newest, negative going back; all zero outside.
    PriceBar BarAt(int index) const;
    // Ends a download in progress.
    void Abort();

    // How long a download may take before it is aborted (60 000 ms unless changed, for tests).
    static void SetDownloadTimeoutMs(int ms);

  private:
    enum class GetResult { Ok, HttpFailed };

    // The query of the history request, its values URL-encoded.
    QString HistoryQuery() const;

    GetResult Download(const QString& downloadFile);
    // The downloaded body, read once; the download file is deleted.
    QByteArray LoadDownload(const QString& downloadFile);
    // Reads the body's records into the bars; false when it has none to read.
    bool ReadHistory(const QByteArray& body);
    // A record that does not read, or a body cut off: no bars, and the user is told.
    void ReadFailed();
    void DeleteFile(const QString& fileName, const QString& deletedText,
                    const QString& notDeletedText);
    int BarsToRequest() const;
    void LogHistory(const QString& text, int level) const;

    TQVSharenetServices services_;
    TQVSyncHttpClient http_;
    QTimer LiveTimer;
    int handle_;
    QString market_;
    QString symbol_;
    QChar intervalKind_ = u'I';
    int intervalMinutes_ = 15;
    int barsWanted_ = 0;
    bool historyOK_ = false;
    bool liveEnabled_ = false;
    std::vector<PriceBar> priceRec_;
};
