/*
 * Holds the bars of one history request. DownloadHistory fetches the service's CSV into a
 * per-handle file under the data folder's SNCache, reads it back into memory, deletes it and
 * parses it into priceRec_. StartLive arms a single-shot timer that enables live updates a second
 * later, after which ApplyUpdate passes feed records to the bar updater while a history is loaded.
 * Weekly and monthly requests ask for several daily rows per wanted bar and fold them into
 * calendar bars, keeping the newest wanted. Failures of the request as a whole throw
 * TQVHistoryDownloadError; an HTTP status failure, an empty answer or a bad record leaves no bars.
 */
#include "data/sharenet/snsecurity.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include "base/platform/platform.h"
#include "data/sharenet/snfeedtime.h"
#include "data/sharenet/snhistorycsv.h"
#include "data/sharenet/snprotocol.h"

namespace {

// Shared by every instance and read only in the constructor, so SetDownloadTimeoutMs affects only
// records made after it.
int g_downloadTimeoutMs = 60000;
constexpr int kLiveDelayMs = 1000;
// Weekly and monthly bars are joined from the daily bars the service sends for them.
constexpr int kDaysPerWeekRequested = 5;
// Daily rows requested per wanted bar: 10 wanted monthly bars request 230 rows.
constexpr int kDaysPerMonthRequested = 23;
// The service's two lines ahead of the column names.
constexpr int kPreambleLines = 2;
// The largest answer taken: the preamble and column names, and a generous row for every bar
// requested. A longer answer is not the history asked for, and is not read at all.
constexpr qint64 kBodyAllowance = 64 * 1024;
// Together with kBodyAllowance, 100 requested rows allow 65 536 + 25 600 = 91 136 bytes.
constexpr qint64 kBytesPerRow = 256;

}  // namespace

TQVSecuritySNet::TQVSecuritySNet(int handle, const TQVSharenetServices& services, QObject* parent)
    : QObject(parent), services_(services), http_(services.proxy), handle_(handle) {
    // Any data arriving on the download marks the feed as active.
    http_.SetTimeout(g_downloadTimeoutMs);
    connect(&http_, &TQVSyncHttpClient::DataActivity, this,
            [this] { services_.feed.SetState(FeedState::Activity); });
    // Armed by StartLive; its timeout sets liveEnabled_, and nothing in this class clears it
    // again.
    LiveTimer.setSingleShot(true);
    LiveTimer.setInterval(kLiveDelayMs);
    connect(&LiveTimer, &QTimer::timeout, this, [this] {
        LiveTimer.stop();
        liveEnabled_ = true;
    });
}

void TQVSecuritySNet::LogHistory(const QString& text, int level) const {
    services_.feed.Log(QStringLiteral("SNHistory"), text, level);
}

void TQVSecuritySNet::SetDownloadTimeoutMs(int ms) {
    g_downloadTimeoutMs = ms;
}

void TQVSecuritySNet::IntervalOf(TQVInterval interval, QChar& kind, int& minutes) {
    switch (interval) {
        case qviDaily:
            kind = kIntervalDaily;
            break;
        case qviWeekly:
            kind = kIntervalWeekly;
            break;
        case qviMonthly:
            kind = kIntervalMonthly;
            break;
        default:
            kind = kIntervalIntraday;
            break;
    }
    minutes = ::IntervalMinutes(interval);
}

void TQVSecuritySNet::SetInterval(QChar kind, int minutes) {
    intervalKind_ = kind;
    // Minutes are kept only for intraday; other kinds store 0, which HistoryQuery sends as tick=0.
    intervalMinutes_ = kind == kIntervalIntraday ? minutes : 0;
}

void TQVSecuritySNet::SetSymbol(const QString& symbol) {
    // An unchanged symbol is not downloaded again, and without a market the symbol is not even
    // stored; exceptions from DownloadHistory reach the caller.
    if (symbol == symbol_ || market_.isEmpty()) {
        return;
    }
    symbol_ = symbol;
    DownloadHistory();
}

void TQVSecuritySNet::StartLive() {
    LiveTimer.start();
}

void TQVSecuritySNet::Abort() {
    http_.Abort();
}

int TQVSecuritySNet::BarsToRequest() const {
    const qint64 factor = intervalKind_ == kIntervalWeekly    ? kDaysPerWeekRequested
                          : intervalKind_ == kIntervalMonthly ? kDaysPerMonthRequested
                                                              : 1;
    // Multiplied in 64 bits and capped at one million, so a large barsWanted_ cannot overflow int:
    // 50 wanted weekly bars request 250 rows.
    return static_cast<int>(qMin<qint64>(qint64{barsWanted_} * factor, 1000000));
}

QString TQVSecuritySNet::HistoryQuery() const {
    const auto encoded = [](const QString& value) {
        return QString::fromLatin1(QUrl::toPercentEncoding(value));
    };
    return QStringLiteral("SYMBOL=") + encoded(FeedSymbol(market_, symbol_)) +
           QStringLiteral("&tick=") + QString::number(intervalMinutes_) + QStringLiteral("&EXCH=") +
           encoded(market_) + QStringLiteral("&bars=") + QString::number(BarsToRequest());
}

void TQVSecuritySNet::DeleteFile(const QString& fileName, const QString& deletedText,
                                 const QString& notDeletedText) {
    QFile::remove(fileName);
    // Removal failure is only logged; the outcome is read from whether the file still exists.
    LogHistory(QFile::exists(fileName) ? notDeletedText : deletedText, 3);
}

TQVSecuritySNet::GetResult TQVSecuritySNet::Download(const QString& downloadFile) {
    QUrl url(QStringLiteral("http://") + services_.webServer + QStringLiteral("/qs/intra_v2.php"));
    url.setQuery(HistoryQuery(), QUrl::StrictMode);
    LogHistory(QStringLiteral("HTTP Request=") + url.toString(QUrl::FullyEncoded), 3);

    QFile file(downloadFile);
    // Truncating keeps a body left by an earlier request of the same handle from being read as
    // this one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw TQVHistoryDownloadError(
            QStringLiteral("%1: %2").arg(downloadFile, file.errorString()).toStdString());
    }
    LogHistory(QStringLiteral("HTTP Get"), 3);
    // The limit grows with the number of rows requested, so a longer answer is refused by the
    // client.
    http_.SetBodyLimit(kBodyAllowance + qint64{BarsToRequest()} * kBytesPerRow);
    const TQVHttpResult result = http_.Get(url, file);
    switch (result.outcome) {
        case TQVHttpResult::Outcome::Ok:
            LogHistory(QStringLiteral("HistOK=Yes"), 1);
            return GetResult::Ok;
        case TQVHttpResult::Outcome::HttpFailure: {
            const QString status = QStringLiteral("%1 %2").arg(result.status).arg(result.reason);
            LogHistory(QStringLiteral("HTTP Request FAILED! - ") + status, 1);
            file.close();
            Platform::Boxes().Show(MessageKind::Information,
                                   QStringLiteral("Sharenet History Request Failed! : ") + status);
            return GetResult::HttpFailed;
        }
        case TQVHttpResult::Outcome::Failure:
            break;
    }
    // A transport failure ends in a throw, so DownloadHistory never reads or deletes the file in
    // that case.
    LogHistory(QStringLiteral("HTTP Request Exception"), 1);
    throw TQVHistoryDownloadError(result.error.toStdString());
}

QByteArray TQVSecuritySNet::LoadDownload(const QString& downloadFile) {
    QFile file(downloadFile);
    QByteArray body;
    // A file that does not open gives an empty body, which ReadHistory then reports as having no
    // records.
    if (file.open(QIODevice::ReadOnly)) {
        body = file.readAll();
        file.close();
    }
    LogHistory(QStringLiteral("Dnl File Loaded"), 3);
    DeleteFile(downloadFile, QStringLiteral("Dnl File Deleted"),
               QStringLiteral("Dnl File NOT Deleted"));
    return body;
}

void TQVSecuritySNet::ReadFailed() {
    priceRec_.clear();
    LogHistory(QStringLiteral("Data History Read Exception!"), 1);
    Platform::Boxes().Show(MessageKind::Error,
                           QStringLiteral("Problem reading data history into memory!"));
}

// Returns false only when there is no record; a cut-off or unreadable body returns true with no
// bars and historyOK_ left false.
bool TQVSecuritySNet::ReadHistory(const QByteArray& body) {
    TQVHistoryCsv reader;
    reader.OpenText(body, kPreambleLines);
    LogHistory(QStringLiteral("History Opened"), 3);
    if (!reader.First()) {
        LogHistory(QStringLiteral("History Error - No Records"), 1);
        LogHistory(QStringLiteral("HistOK=No"), 1);
        return false;
    }
    LogHistory(QStringLiteral("HistOK=Yes"), 1);

    const qsizetype records = reader.RecordCount();
    LogHistory(QStringLiteral("History Records=%1").arg(records), 1);
    if (!reader.LastRecordEnded()) {
        // The answer ended inside its last record: the server closed early, and the record may
        // still read as a valid but wrong bar.
        LogHistory(QStringLiteral("History cut off inside its last record"), 1);
        ReadFailed();
        return true;
    }
    // Intraday and daily rows are bars already: only the newest wanted are read. Weekly and
    // monthly bars are joined from all the daily rows sent for them.
    const bool calendar = intervalKind_ == kIntervalWeekly || intervalKind_ == kIntervalMonthly;
    // A barsWanted_ of zero or below counts as 1.
    const qsizetype wanted = qMax(barsWanted_, 1);
    // Example: 500 records and 100 wanted intraday bars start at record 400; calendar kinds start
    // at 0, as every daily row feeds a week or month.
    const qsizetype first = calendar ? 0 : qMax<qsizetype>(0, records - wanted);
    priceRec_.reserve(static_cast<size_t>(records - first));
    LogHistory(QStringLiteral("PriceRec Size Allocated"), 3);
    // Intraday bars are moments in time; daily and longer bars (including those the service
    // sends for a 0-minute interval) are calendar dates of the South African market.
    const bool convert = intervalKind_ == kIntervalIntraday && intervalMinutes_ > 0;
    for (bool more = reader.MoveTo(first); more; more = reader.Next()) {
        PriceBar bar;
        QString error;
        bool numberError = false;
        // Any failing record discards every bar read so far; only a number failure gets the
        // detailed log line.
        if (!HistoryRecordToBar(reader, convert, bar, error, numberError)) {
            if (numberError) {
                LogHistory(QStringLiteral("StrToFloat Convert Error - ") + error, 1);
            }
            ReadFailed();
            return true;
        }
        if (priceRec_.empty()) {
            LogHistory(QStringLiteral("First Record Read"), 3);
            LogHistory(QStringLiteral("First Record OK"), 3);
        }
        priceRec_.push_back(bar);
    }
    // At least one bar was read here, since records exceed first by at least one, so size - 1 does
    // not wrap.
    LogHistory(QStringLiteral("Other Records Read=%1").arg(priceRec_.size() - 1), 3);
    JoinCalendarBars(priceRec_, intervalKind_);
    if (calendar && static_cast<qsizetype>(priceRec_.size()) > wanted) {
        // Keeps only the newest wanted calendar bars after joining.
        priceRec_.erase(priceRec_.begin(), priceRec_.end() - wanted);
    }
    LogHistory(QStringLiteral("NumRecs=%1").arg(priceRec_.size()), 1);
    historyOK_ = !priceRec_.empty();
    return true;
}

void TQVSecuritySNet::DownloadHistory() {
    historyOK_ = false;
    priceRec_.clear();
    LogHistory(QStringLiteral("PriceRec Emptied"), 3);
    // Throws before any file work; the bars were already cleared above.
    if (services_.feed.dataPath.isEmpty()) {
        throw TQVHistoryDownloadError("no data folder for the download cache");
    }
    const QString cacheFolder = services_.feed.dataPath + QStringLiteral("/SNCache");
    // The cache folder is made on first use; a folder that cannot be made fails the download.
    QDir().mkpath(cacheFolder);
    // One file per handle, so records with different handles never write the same file.
    const QString downloadFile = cacheFolder + QStringLiteral("/dnl-%1.csv").arg(handle_);
    LogHistory(QStringLiteral("Temp Dnl=") + downloadFile, 3);

    // On an HTTP status failure the partly written file is removed and the bars stay empty; Ok
    // goes on to read it.
    if (Download(downloadFile) == GetResult::HttpFailed) {
        DeleteFile(downloadFile, QStringLiteral("Dnl File Deleted"),
                   QStringLiteral("Dnl File NOT Deleted"));
        return;
    }
    LogHistory(QStringLiteral("Received OK"), 1);
    // The body is read into memory once and parsed where it lies.
    if (!ReadHistory(LoadDownload(downloadFile))) {
        return;
    }
    LogHistory(QStringLiteral("DataCount=%1").arg(priceRec_.size()), 1);
    LogHistory(historyOK_ ? QStringLiteral("History Active") : QStringLiteral("History NOT Active"),
               1);
}

bool TQVSecuritySNet::ApplyUpdate(const TQVParsedUpdate& update) {
    // Updates wait for both a loaded history and the StartLive delay.
    if (!historyOK_ || !liveEnabled_) {
        return false;
    }
    return ApplyUpdateToBars(priceRec_, intervalKind_, intervalMinutes_, update);
}

PriceBar TQVSecuritySNet::BarAt(int index) const {
    // Index 0 is the last bar: with 10 bars, 0 gives position 9 and -9 gives 0, while -10 or 1
    // fall outside and return a zeroed bar; 64-bit arithmetic keeps extreme indexes from
    // overflowing.
    const qint64 position = qint64{Count()} - 1 + index;
    if (position < 0 || position >= Count()) {
        return PriceBar{};
    }
    return priceRec_[static_cast<size_t>(position)];
}
