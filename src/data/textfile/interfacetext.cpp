/*
 * Serves price histories from a folder of text price files. The listing kept by folder_ becomes
 * the symbol index, and bySymbol_ maps case-folded symbols to list positions for Find. Read turns
 * a position into a loaded TQVPriceFile, reusing a watched file or the last one read; facts_ keeps
 * each read file's size, modification time and intervals, so an unchanged file is not read again.
 * OpenHistory builds a history's bars and watches its file. Watcher signals and the poll timer
 * mark paths due, and RefreshDue rereads them in one batch, rebuilds the affected histories and
 * passes their handles to notifier_, which calls TellBarsChanged.
 */
#include "data/textfile/interfacetext.h"

#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>

#include "base/platform/platform.h"
#include "data/textfile/barspacing.h"
#include "data/textfile/pricefilereader.h"

namespace {

const QString kTextData = QStringLiteral("TextData");
const QString kTextHistory = QStringLiteral("TextHistory");
// Log level of the per-handle messages of ReleaseFeed and AttachDataSource.
constexpr int kDetail = 4;
// Changes to a file are read once writing has paused this long, so that one export writing
// many rows is read once.
constexpr int kSettleMs = 50;
// Folders on network shares may report no changes: open files are also looked at this often.
constexpr int kPollMs = 2000;

// Compares the two bars byte for byte, so a difference in any field counts as a change.
bool SameBar(const PriceBar& a, const PriceBar& b) {
    return std::memcmp(&a, &b, sizeof(PriceBar)) == 0;
}

}  // namespace

// Every connection is made before CheckFolder and LoadIndex run, so a Changed signal from the
// first listing already has its handler. notifier_ gets the feed's RTD period and calls
// TellBarsChanged for the handles it passes on.
TQVInterfaceText::TQVInterfaceText(TQVTextServices services, QObject* owner)
    : TQVInterfaceData(FeedTraits(), owner),
      services_(std::move(services)),
      notifier_(services_.feed.rtdMs, [this](int handle) { TellBarsChanged(handle); }) {
    connect(&folder_, &TQVPriceFolder::Changed, this, [this] {
        // The index is retaken on every listing change, but the file count is logged only when it
        // moved.
        const size_t before = IndexEntries().size();
        TakeIndex();
        if (IndexEntries().size() != before) {
            LogCount();
        }
    });
    refreshTimer_.setSingleShot(true);
    connect(&refreshTimer_, &QTimer::timeout, this, &TQVInterfaceText::RefreshDue);
    pollTimer_.setInterval(kPollMs);
    // Every kPollMs each watched file is marked due even without a watcher signal; its Refresh
    // then reports whether anything changed.
    connect(&pollTimer_, &QTimer::timeout, this, [this] {
        for (const auto& [path, file] : watched_) {
            MarkDue(path);
        }
    });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &TQVInterfaceText::MarkDue);
    CheckFolder();
    LoadIndex();
}

TQVInterfaceText::~TQVInterfaceText() = default;

// Built once on first call and returned by reference to every caller.
const TQVFeedTraits& TQVInterfaceText::FeedTraits() {
    static const TQVFeedTraits traits{
        qvdsSNText,
        IntradayIntervals().set(qviDaily).set(qviWeekly).set(qviMonthly),
        {},
        QStringLiteral("Sharenet DN Data Settings")};
    return traits;
}

void TQVInterfaceText::Log(const QString& title, const QString& text, int level) const {
    services_.feed.Log(title, text, level);
}

void TQVInterfaceText::LogOnce(const QString& kind, const QString& path, const QString& text) {
    // The key joins kind and path, so each file logs each kind of finding once; RefreshDue removes
    // the "lost" key when the file reads again.
    const QString key = kind + QLatin1Char('|') + path;
    if (!logged_.contains(key)) {
        logged_.insert(key);
        Log(kTextData, text);
    }
}

void TQVInterfaceText::CheckFolder() {
    entitled_ = IsReadableFolder(services_.folder);
    // IsEntitled answers from entitledCopy_, which is set here together with entitled_.
    entitledCopy_ = entitled_;
    if (entitled_) {
        Log(kTextData, QStringLiteral("Reading price files from ") + services_.folder);
        services_.feed.SetState(FeedState::Ready);
    } else {
        Log(kTextData, QStringLiteral("The folder \"%1\" cannot be read").arg(services_.folder));
    }
}

void TQVInterfaceText::SetFolder(const QString& folder) {
    services_.folder = folder;
    // Cached facts and the last file read are keyed by the old folder's paths and are dropped.
    // Watched files and open histories are left alone.
    facts_.clear();
    lastRead_.reset();
    CheckFolder();
    LoadIndex();
}

void TQVInterfaceText::LoadIndex() {
    TQVInterfaceData::LoadIndex();
    if (folder_.Folder() == services_.folder) {
        folder_.List();
    } else {
        folder_.SetFolder(services_.folder);
    }
    TakeIndex();
    LogCount();
}

void TQVInterfaceText::LogCount() const {
    Log(QStringLiteral("TextIndex"), QStringLiteral("%1 price files").arg(folder_.Files().size()));
}

void TQVInterfaceText::TakeIndex() {
    const std::vector<TQVListedFile>& files = folder_.Files();
    std::vector<TQVSymbolEntry> entries;
    entries.reserve(files.size());
    // bySymbol_ holds positions into folder_.Files(), so it is rebuilt with the entries each time.
    // The entries keep the list's order, so one position is valid for both.
    bySymbol_.clear();
    bySymbol_.reserve(static_cast<qsizetype>(files.size()));
    for (size_t position = 0; position < files.size(); ++position) {
        entries.push_back(files[position].entry);
        bySymbol_.insert(files[position].entry.Symbol.toCaseFolded(), position);
    }
    SetIndexEntries(std::move(entries));
    emit IndexChanged();
}

std::optional<size_t> TQVInterfaceText::Find(const QString& source, const QString& symbol) const {
    const std::vector<TQVListedFile>& files = folder_.Files();
    // A scan looks up every file of the folder: only the files of the same name in any case are
    // compared. The exact name wins; else the name in any case, when only one file has it.
    std::optional<size_t> found;
    int alike = 0;
    // With ABC listed in folders Daily and Old, Find("Daily", "ABC") returns the Daily file at
    // once. Find("", "abc") finds two alike and returns nothing.
    const auto [first, last] = bySymbol_.equal_range(symbol.toCaseFolded());
    for (auto it = first; it != last; ++it) {
        const TQVSymbolEntry& entry = files[it.value()].entry;
        if (entry.Folder == source && entry.Symbol == symbol) {
            return it.value();
        }
        if (entry.Symbol.compare(symbol, Qt::CaseInsensitive) == 0 &&
            (source.isEmpty() || entry.Folder.compare(source, Qt::CaseInsensitive) == 0)) {
            found = it.value();
            ++alike;
        }
    }
    return alike == 1 ? found : std::nullopt;
}

void TQVInterfaceText::Report(const TQVPriceFile& file) {
    const QString& path = file.Path();
    const QString shown = folder_.Shown(path);
    // The problem is passed on even when empty. A file with a problem logs only that, not its
    // note.
    folder_.SetProblem(path, file.Problem());
    if (!file.Problem().isEmpty()) {
        LogOnce(QStringLiteral("problem"), path, shown + QLatin1Char(' ') + file.Problem());
        return;
    }
    const QString note = file.Note();
    if (!note.isEmpty()) {
        LogOnce(QStringLiteral("note"), path, shown + QStringLiteral(": ") + note);
    }
}

std::shared_ptr<TQVPriceFile> TQVInterfaceText::Read(size_t position) {
    // Looks first at the watched file of an open history, then at the last file read if it is
    // still current, and only then loads the file anew. Only a fresh load updates facts_, which
    // stores no intervals for a file with a problem.
    const QString path = folder_.Files()[position].path;
    // The file of an open history is kept current by watching it.
    if (const auto open = watched_.find(path); open != watched_.end()) {
        return open->second;
    }
    if (lastRead_ && lastRead_->Path() == path && lastRead_->IsCurrent()) {
        return lastRead_;
    }
    auto file = std::make_shared<TQVPriceFile>(path);
    file->Load();
    Report(*file);
    const QFileInfo info(path);
    facts_[path] = {info.size(), info.lastModified(),
                    file->Problem().isEmpty() ? file->Intervals() : std::bitset<kIntervalCount>()};
    lastRead_ = file;
    return file;
}

std::bitset<kIntervalCount> TQVInterfaceText::SymbolIntervals(const TQVSymbolEntry& entry) {
    try {
        return IntervalsOf(entry);
    } catch (const std::exception& failure) {
        Log(kTextData,
            QStringLiteral("SymbolIntervals Exception: ") + QString::fromLocal8Bit(failure.what()));
        return {};
    }
}

std::bitset<kIntervalCount> TQVInterfaceText::IntervalsOf(const TQVSymbolEntry& entry) {
    const std::optional<size_t> position = Find(entry.Folder, entry.Symbol);
    if (!position) {
        return {};
    }
    const QString& path = folder_.Files()[*position].path;
    const QFileInfo info(path);
    // A cached answer stands only while both the file's size and its modification time match what
    // was seen when it was read.
    if (const auto known = facts_.find(path); known != facts_.end() &&
                                              known->second.size == info.size() &&
                                              known->second.modified == info.lastModified()) {
        return known->second.intervals;
    }
    const std::shared_ptr<TQVPriceFile> file = Read(*position);
    return file->Problem().isEmpty() ? file->Intervals() : std::bitset<kIntervalCount>();
}

int TQVInterfaceText::RequestHistory(const QString& source, const QString& symbol,
                                     TQVInterval interval, int bars) {
    Log(kTextHistory,
        QStringLiteral("Requesting History for %1 (%2)").arg(symbol, IntervalName(interval)));
    // The refusal is cleared first, so a reason from an earlier request is not left behind. A
    // returned 0 means no history.
    SetHistoryRefusal(QString());
    // A file too large for the memory left is the failure to expect.
    try {
        return OpenHistory(source, symbol, interval, bars);
    } catch (const std::exception& failure) {
        Log(kTextHistory,
            QStringLiteral("RequestHistory Exception: ") + QString::fromLocal8Bit(failure.what()));
        SetHistoryRefusal(QStringLiteral("The file could not be read: ") +
                          QString::fromLocal8Bit(failure.what()));
        return 0;
    }
}

int TQVInterfaceText::Refuse(const QString& why) {
    Log(kTextHistory, QStringLiteral("No history: ") + why);
    SetHistoryRefusal(why);
    return 0;
}

int TQVInterfaceText::OpenHistory(const QString& source, const QString& symbol,
                                  TQVInterval interval, int bars) {
    const std::optional<size_t> position = Find(source, symbol);
    if (!position) {
        return Refuse(source.isEmpty()
                          ? QStringLiteral("No price file for %1 is in the folder").arg(symbol)
                          : QStringLiteral("No price file for %1 is in the folder \"%2\"")
                                .arg(symbol, source));
    }
    const std::shared_ptr<TQVPriceFile> file = Read(*position);
    const QString shown = folder_.Shown(file->Path());
    if (!file->Problem().isEmpty()) {
        return Refuse(shown + QLatin1Char(' ') + file->Problem());
    }
    if (!file->Intervals().test(interval)) {
        return Refuse(QStringLiteral("%1 holds %2 bars, which make no %3 bars")
                          .arg(shown, SpacingName(file->Spacing()), IntervalName(interval)));
    }
    History history;
    history.file = file;
    history.interval = interval;
    history.bars = HistoryOfFile(*file, interval, bars).bars;
    // Rebuild keeps bars from this date on, so a history keeps the same start after its file
    // grows.
    history.firstKept = history.bars.front().DateTime;
    // Handles count up from 1, leaving 0 for a refused request.
    const int handle = nextHandle_++;
    Log(kTextHistory, QStringLiteral("History for %1 (feed #%2): %3 bars")
                          .arg(shown)
                          .arg(handle)
                          .arg(history.bars.size()));
    histories_.emplace(handle, std::move(history));
    Watch(file);
    services_.feed.SetState(FeedState::Activity);
    return handle;
}

std::unique_ptr<TQVHistoryReader> TQVInterfaceText::HistoryReader(const QString& source,
                                                                  const QString& symbol,
                                                                  TQVInterval interval, int bars) {
    const std::optional<size_t> position = Find(source, symbol);
    if (!position) {
        return nullptr;
    }
    // Each call makes a new reader on the file's path and does not share the watched TQVPriceFile.
    return std::make_unique<TQVPriceFileReader>(folder_.Files()[*position].path, interval, bars);
}

QString TQVInterfaceText::HistoryNote(int handle) const {
    const auto found = histories_.find(handle);
    return found == histories_.end() ? QString() : found->second.file->Note();
}

void TQVInterfaceText::ReleaseFeed(int handle) {
    const auto found = histories_.find(handle);
    if (found == histories_.end()) {
        Log(kTextData, QStringLiteral("History record for feed #%1 not found!").arg(handle),
            kDetail);
        return;
    }
    const QString path = found->second.file->Path();
    histories_.erase(found);
    // The handle is also dropped from notifier_. The file is unwatched only when no remaining
    // history reads the same path.
    notifier_.Forget(handle);
    Log(kTextData, QStringLiteral("Released feed #%1").arg(handle), kDetail);
    const bool stillOpen =
        std::any_of(histories_.begin(), histories_.end(),
                    [&path](const auto& open) { return open.second.file->Path() == path; });
    if (!stillOpen) {
        Unwatch(path);
    }
}

bool TQVInterfaceText::IsHistoryReady(int handle) {
    return histories_.count(handle) > 0;
}

int TQVInterfaceText::GetNumBars(int handle) {
    const auto found = histories_.find(handle);
    return found == histories_.end() ? 0 : static_cast<int>(found->second.bars.size());
}

void TQVInterfaceText::GetBar(int handle, int index, PriceBar& bar) {
    bar = PriceBar{};
    const auto found = histories_.find(handle);
    if (found == histories_.end()) {
        return;
    }
    const std::vector<PriceBar>& bars = found->second.bars;
    // Index 0 is the newest bar and negative indexes go back: with 100 bars, index -3 gives
    // bars[96]. A positive index, or one past the oldest bar, leaves the zeroed bar.
    const qint64 position = static_cast<qint64>(bars.size()) - 1 + index;
    if (index <= 0 && position >= 0) {
        bar = bars[static_cast<size_t>(position)];
    }
}

void TQVInterfaceText::AttachDataSource(int handle, TQVBarListener* source) {
    const auto found = histories_.find(handle);
    if (found == histories_.end()) {
        Log(kTextData, QStringLiteral("History record for feed #%1 not found!").arg(handle),
            kDetail);
        return;
    }
    found->second.listener = source;
}

void TQVInterfaceText::Watch(const std::shared_ptr<TQVPriceFile>& file) {
    // Each path is watched once, by the first history to open it; the poll timer runs while any
    // file is watched.
    if (watched_.count(file->Path()) > 0) {
        return;
    }
    watched_.emplace(file->Path(), file);
    watcher_.addPath(file->Path());
    if (!pollTimer_.isActive()) {
        pollTimer_.start();
    }
}

void TQVInterfaceText::Unwatch(const QString& path) {
    watched_.erase(path);
    watcher_.removePath(path);
    due_.erase(path);
    if (watched_.empty()) {
        pollTimer_.stop();
    }
}

void TQVInterfaceText::MarkDue(const QString& path) {
    due_.insert(path);
    // Later marks do not restart the single-shot timer, so the refresh runs kSettleMs after the
    // first mark and takes every path marked in the meantime.
    if (!refreshTimer_.isActive()) {
        refreshTimer_.start(kSettleMs);
    }
}

bool TQVInterfaceText::Rebuild(History& history) {
    // Bars are rebuilt whole from the file, then those before firstKept are cut with a binary
    // search, which needs them in time order. Only the count and the newest bar are compared to
    // decide whether they changed.
    std::vector<PriceBar> bars =
        BuildBars(history.file->Bars(), history.file->Spacing(), history.interval);
    const auto first =
        std::lower_bound(bars.begin(), bars.end(), history.firstKept,
                         [](const PriceBar& bar, double when) { return bar.DateTime < when; });
    bars.erase(bars.begin(), first);
    const bool changed = bars.size() != history.bars.size() ||
                         (!bars.empty() && !SameBar(bars.back(), history.bars.back()));
    history.bars = std::move(bars);
    return changed;
}

void TQVInterfaceText::RefreshDue() {
    std::set<QString> due;
    // due_ is swapped out, so paths marked during this refresh wait for the next round.
    due.swap(due_);
    std::vector<int> changed;
    for (const QString& path : due) {
        const auto found = watched_.find(path);
        if (found == watched_.end()) {
            continue;
        }
        TQVPriceFile& file = *found->second;
        // A file replaced by a new one (written aside and moved in place) is watched anew.
        if (!watcher_.files().contains(path) && QFileInfo::exists(path)) {
            watcher_.addPath(path);
        }
        TQVPriceFile::Change change = TQVPriceFile::Change::None;
        // A refresh that throws is logged and then treated as no change.
        try {
            change = file.Refresh();
        } catch (const std::exception& failure) {
            Log(kTextData, folder_.Shown(path) + QStringLiteral(": Refresh Exception: ") +
                               QString::fromLocal8Bit(failure.what()));
        }
        if (change == TQVPriceFile::Change::None) {
            continue;
        }
        if (change == TQVPriceFile::Change::Lost) {
            LogOnce(QStringLiteral("lost"), path,
                    folder_.Shown(path) +
                        QStringLiteral(" can no longer be read; its charts keep their "
                                       "bars"));
            continue;
        }
        // After a loss the file reads again, so a later loss logs anew. Its cached facts are
        // dropped so that SymbolIntervals asks the refreshed file, and every history sharing this
        // file object is rebuilt.
        logged_.remove(QStringLiteral("lost|") + path);
        facts_.erase(path);
        Report(file);
        for (auto& [handle, history] : histories_) {
            if (history.file.get() == &file && Rebuild(history)) {
                changed.push_back(handle);
            }
        }
    }
    // A data source may release its handle, or any other, while it takes the new bars.
    const QPointer<TQVInterfaceText> self(this);
    // Listeners are told only after every due file is handled. If a listener destroys this object,
    // the loop stops without touching its members.
    for (const int handle : changed) {
        if (!self) {
            return;
        }
        notifier_.Changed(handle);
    }
}

// Reached through notifier_. A handle released in the meantime, or one with no data source
// attached, is skipped.
void TQVInterfaceText::TellBarsChanged(int handle) {
    const auto found = histories_.find(handle);
    if (found == histories_.end() || !found->second.listener) {
        return;
    }
    services_.feed.SetState(FeedState::Activity);
    found->second.listener->BarsChanged(handle);
}
