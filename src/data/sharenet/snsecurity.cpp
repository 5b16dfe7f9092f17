#include "data/sharenet/snsecurity.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include "base/atomicfile.h"
#include "base/platform/platform.h"
#include "data/sharenet/snfeedtime.h"
#include "data/sharenet/snhistorycsv.h"
#include "data/sharenet/snprotocol.h"

namespace {

int g_downloadTimeoutMs = 60000;
constexpr int kLiveDelayMs = 1000;
// Weekly and monthly bars are joined from the daily bars the service sends for them.
constexpr int kDaysPerWeekRequested = 5;
constexpr int kDaysPerMonthRequested = 23;

}  // namespace

TQVSecuritySNet::TQVSecuritySNet(int handle, const TQVSharenetServices& services, QObject* parent)
    : QObject(parent), services_(services), http_(services.proxy), handle_(handle) {
    http_.SetTimeout(g_downloadTimeoutMs);
    connect(&http_, &TQVSyncHttpClient::DataActivity, this,
            [this] { services_.feed.SetState(FeedState::Activity); });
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
    intervalMinutes_ = kind == kIntervalIntraday ? minutes : 0;
}

void TQVSecuritySNet::SetSymbol(const QString& symbol) {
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
    LogHistory(QFile::exists(fileName) ? notDeletedText : deletedText, 3);
}

TQVSecuritySNet::GetResult TQVSecuritySNet::Download(const QString& downloadFile) {
    QUrl url(QStringLiteral("http://") + services_.webServer + QStringLiteral("/qs/intra_v2.php"));
    url.setQuery(HistoryQuery(), QUrl::StrictMode);
    LogHistory(QStringLiteral("HTTP Request=") + url.toString(QUrl::FullyEncoded), 3);

    QFile file(downloadFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw TQVHistoryDownloadError(
            QStringLiteral("%1: %2").arg(downloadFile, file.errorString()).toStdString());
    }
    LogHistory(QStringLiteral("HTTP Get"), 3);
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
    LogHistory(QStringLiteral("HTTP Request Exception"), 1);
    throw TQVHistoryDownloadError(result.error.toStdString());
}

bool TQVSecuritySNet::SaveHistoryFile(const QString& downloadFile) {
    LogHistory(QStringLiteral("Received OK"), 1);
    QFile file(downloadFile);
    QByteArray text;
    if (file.open(QIODevice::ReadOnly)) {
        text = file.readAll();
        file.close();
    }
    LogHistory(QStringLiteral("Dnl File Loaded"), 3);
    // The first two lines are the service's preamble.
    qsizetype start = 0;
    for (int line = 0; line < 2 && start >= 0; ++line) {
        const qsizetype end = text.indexOf('\n', start);
        start = end < 0 ? -1 : end + 1;
    }
    LogHistory(QStringLiteral("Temp Data=") + historyFile_, 3);
    QString error;
    const bool saved =
        WriteFileAtomically(historyFile_, start < 0 ? QByteArray() : text.mid(start), &error);
    if (saved) {
        LogHistory(QStringLiteral("Temp Data Saved"), 3);
    } else {
        LogHistory(QStringLiteral("Temp Data NOT Saved: ") + error, 1);
    }
    DeleteFile(downloadFile, QStringLiteral("Dnl File Deleted"),
               QStringLiteral("Dnl File NOT Deleted"));
    return saved;
}

bool TQVSecuritySNet::ReadHistoryFile() {
    TQVHistoryCsv reader;
    if (!reader.Open(historyFile_)) {
        LogHistory(QStringLiteral("HistOK=No"), 1);
        return false;
    }
    LogHistory(QStringLiteral("History Opened"), 3);
    if (!reader.First()) {
        reader.Close();
        LogHistory(QStringLiteral("History Error - No Records"), 1);
        DeleteFile(historyFile_, QStringLiteral("History File Deleted"),
                   QStringLiteral("History File NOT Deleted"));
        LogHistory(QStringLiteral("HistOK=No"), 1);
        return false;
    }
    LogHistory(QStringLiteral("HistOK=Yes"), 1);

    const qsizetype records = reader.RecordCount();
    LogHistory(QStringLiteral("History Records=%1").arg(records), 1);
    priceRec_.reserve(static_cast<size_t>(records));
    LogHistory(QStringLiteral("PriceRec Size Allocated"), 3);
    // Intraday bars are moments in time; daily and longer bars (including those the service
    // sends for a 0-minute interval) are calendar dates of the South African market.
    const bool convert = intervalKind_ == kIntervalIntraday && intervalMinutes_ > 0;
    bool more = reader.First();
    while (more) {
        PriceBar bar;
        QString error;
        bool numberError = false;
        if (!HistoryRecordToBar(reader, convert, bar, error, numberError)) {
            if (numberError) {
                LogHistory(QStringLiteral("StrToFloat Convert Error - ") + error, 1);
            }
            priceRec_.clear();
            reader.Close();
            DeleteFile(historyFile_, QStringLiteral("History File Deleted"),
                       QStringLiteral("History File NOT Deleted"));
            LogHistory(QStringLiteral("Data History Read Exception!"), 1);
            Platform::Boxes().Show(MessageKind::Error,
                                   QStringLiteral("Problem reading data history into memory!"));
            return true;
        }
        if (priceRec_.empty()) {
            LogHistory(QStringLiteral("First Record Read"), 3);
            LogHistory(QStringLiteral("First Record OK"), 3);
        }
        priceRec_.push_back(bar);
        more = reader.Next();
    }
    LogHistory(QStringLiteral("Other Records Read=%1").arg(priceRec_.size() - 1), 3);
    JoinCalendarBars(priceRec_, intervalKind_);
    if (intervalKind_ == kIntervalWeekly || intervalKind_ == kIntervalMonthly) {
        const size_t wanted = static_cast<size_t>(qMax(barsWanted_, 1));
        if (priceRec_.size() > wanted) {
            priceRec_.erase(priceRec_.begin(), priceRec_.end() - static_cast<qsizetype>(wanted));
        }
    }
    LogHistory(QStringLiteral("NumRecs=%1").arg(priceRec_.size()), 1);
    reader.Close();
    DeleteFile(historyFile_, QStringLiteral("History File Deleted"),
               QStringLiteral("History File NOT Deleted"));
    historyOK_ = !priceRec_.empty();
    return true;
}

void TQVSecuritySNet::DownloadHistory() {
    historyOK_ = false;
    priceRec_.clear();
    LogHistory(QStringLiteral("PriceRec Emptied"), 3);
    if (services_.feed.dataPath.isEmpty()) {
        throw TQVHistoryDownloadError("no data folder for the download cache");
    }
    const QString cacheFolder = services_.feed.dataPath + QStringLiteral("/SNCache");
    // The cache folder is made on first use; a folder that cannot be made fails the download.
    QDir().mkpath(cacheFolder);
    historyFile_ = cacheFolder + QStringLiteral("/%1.csv").arg(handle_);
    const QString downloadFile = cacheFolder + QStringLiteral("/dnl-%1.csv").arg(handle_);
    LogHistory(QStringLiteral("Temp Dnl=") + downloadFile, 3);

    if (Download(downloadFile) == GetResult::HttpFailed) {
        DeleteFile(downloadFile, QStringLiteral("Dnl File Deleted"),
                   QStringLiteral("Dnl File NOT Deleted"));
        return;
    }
    if (!SaveHistoryFile(downloadFile) || !QFile::exists(historyFile_)) {
        LogHistory(QStringLiteral("HistOK=No"), 1);
        return;
    }
    if (!ReadHistoryFile()) {
        return;
    }
    LogHistory(QStringLiteral("DataCount=%1").arg(priceRec_.size()), 1);
    LogHistory(historyOK_ ? QStringLiteral("History Active") : QStringLiteral("History NOT Active"),
               1);
}

bool TQVSecuritySNet::ApplyUpdate(const TQVParsedUpdate& update) {
    if (!historyOK_ || !liveEnabled_) {
        return false;
    }
    return ApplyUpdateToBars(priceRec_, intervalKind_, intervalMinutes_, update);
}

PriceBar TQVSecuritySNet::BarAt(int index) const {
    const qint64 position = qint64{Count()} - 1 + index;
    if (position < 0 || position >= Count()) {
        return PriceBar{};
    }
    return priceRec_[static_cast<size_t>(position)];
}
