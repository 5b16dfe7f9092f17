/*
 * Lists the price files of a folder and of its direct subfolders, and marks the ones that cannot
 * be charted. TQVPriceFolder watches those folders and relists 200 ms after the last change it
 * hears of. After each listing it checks the files on the event loop in slices of about 10 ms, by
 * reading their start with ProblemAtStart. known_ keeps each path's problem with its size and time
 * of change, so an unchanged file is not read again. CheckAll runs the rest of a check at once,
 * and Changed is emitted when a listed entry differs.
 */
#include "data/textfile/pricefolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

#include "data/textfile/pricefile.h"

namespace {

const QStringList kPriceFilePatterns = {QStringLiteral("*.csv"), QStringLiteral("*.txt"),
                                        QStringLiteral("*.tsv"), QStringLiteral("*.prn")};
// Files written in a burst (an export of many symbols) are listed once it pauses.
constexpr int kRelistMs = 200;
// The share of the event loop the look at new files takes.
constexpr qint64 kCheckSliceMs = 10;

QString ProblemSentence(const QString& shown, const QString& problem) {
    // An empty problem gives an empty sentence, so the entry shows none.
    return problem.isEmpty() ? QString() : shown + QLatin1Char(' ') + problem;
}

void ListFolder(const QDir& dir, const QString& folder, std::vector<TQVListedFile>& listed) {
    // Broken links are listed (as files that cannot be read); pipes and devices are not, as
    // reading one could wait for ever.
    QFileInfoList files;
    // QDir::System lets broken links through; isFile then drops pipes and devices. Names are
    // sorted without regard to case.
    for (const QFileInfo& file : dir.entryInfoList(kPriceFilePatterns, QDir::Files | QDir::System,
                                                   QDir::Name | QDir::IgnoreCase)) {
        if (file.isFile() || (file.isSymLink() && !file.exists())) {
            files.append(file);
        }
    }
    // Two files of one folder may differ only in their extension.
    QHash<QString, int> symbols;
    for (const QFileInfo& file : files) {
        ++symbols[file.completeBaseName()];
    }
    for (const QFileInfo& file : files) {
        const QString base = file.completeBaseName();
        TQVListedFile entry;
        entry.entry.Folder = folder;
        entry.entry.Symbol = symbols.value(base) > 1 ? file.fileName() : base;
        entry.entry.Name = file.fileName();
        // What the name shows: a link to nothing. Files without read permission are marked when
        // their start is looked at.
        if (!file.exists()) {
            const QString shown =
                folder.isEmpty() ? file.fileName() : folder + QLatin1Char('/') + file.fileName();
            entry.entry.Problem =
                ProblemSentence(shown, QStringLiteral("cannot be read: no such file or directory"));
        }
        entry.path = file.absoluteFilePath();
        listed.push_back(std::move(entry));
    }
}

}  // namespace

bool IsReadableFolder(const QString& path) {
    const QFileInfo info(path);
    // A folder must be executable to be entered as well as readable to be listed.
    return !path.isEmpty() && info.isDir() && info.isReadable() && info.isExecutable();
}

std::vector<TQVListedFile> ListPriceFiles(const QString& folder) {
    std::vector<TQVListedFile> listed;
    if (!IsReadableFolder(folder)) {
        return listed;
    }
    const QDir root(folder);
    // Only one level of subfolders is listed: the root's files first, then each subfolder's in
    // name order.
    ListFolder(root, QString(), listed);
    const QStringList subfolders =
        root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& subfolder : subfolders) {
        const QString path = root.filePath(subfolder);
        if (IsReadableFolder(path)) {
            ListFolder(QDir(path), subfolder, listed);
        }
    }
    return listed;
}

TQVPriceFolder::TQVPriceFolder(QObject* parent) : QObject(parent) {
    relistTimer_.setSingleShot(true);
    relistTimer_.setInterval(kRelistMs);
    connect(&relistTimer_, &QTimer::timeout, this, &TQVPriceFolder::Relist);
    // Each change restarts the single-shot timer, so a burst of changes gives one relist 200 ms
    // after the last.
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this,
            [this] { relistTimer_.start(); });
    checkTimer_.setSingleShot(true);
    connect(&checkTimer_, &QTimer::timeout, this, &TQVPriceFolder::CheckSome);
}

void TQVPriceFolder::SetFolder(const QString& folder) {
    folder_ = folder;
    // Problems known of another folder's paths no longer apply.
    known_.clear();
    List();
}

void TQVPriceFolder::List() {
    relistTimer_.stop();
    files_ = ListPriceFiles(folder_);
    // What is known of a file that has not changed since stands.
    for (size_t position = 0; position < files_.size() && !known_.empty(); ++position) {
        const QString& path = files_[position].path;
        if (known_.count(path) == 0) {
            continue;
        }
        const QFileInfo info(path);
        if (IsKnown(path, info.lastModified(), info.size())) {
            MarkListed(position, known_.at(path).problem);
        }
    }
    // The check starts again from the first file; files still known are passed over by IsKnown
    // without being read.
    nextCheck_ = 0;
    checkTimer_.start(0);
    WatchFolders();
}

void TQVPriceFolder::Relist() {
    std::vector<TQVListedFile> before = std::move(files_);
    List();
    const auto same = [](const TQVListedFile& a, const TQVListedFile& b) {
        return a.path == b.path && a.entry.Symbol == b.entry.Symbol &&
               a.entry.Problem == b.entry.Problem;
    };
    // List itself emits nothing, so a relist only tells of a difference in length, path, symbol or
    // problem.
    if (!std::equal(before.begin(), before.end(), files_.begin(), files_.end(), same)) {
        emit Changed();
    }
}

void TQVPriceFolder::WatchFolders() {
    QStringList wanted;
    if (IsReadableFolder(folder_)) {
        wanted.append(folder_);
        const QDir root(folder_);
        for (const QString& subfolder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (IsReadableFolder(root.filePath(subfolder))) {
                wanted.append(root.filePath(subfolder));
            }
        }
    }
    QStringList gone;
    // The watched set is brought into line with the wanted one, so a folder that has gone or can
    // no longer be read stops being watched.
    for (const QString& watched : watcher_.directories()) {
        if (!wanted.contains(watched)) {
            gone.append(watched);
        }
    }
    if (!gone.isEmpty()) {
        watcher_.removePaths(gone);
    }
    QStringList added;
    for (const QString& path : wanted) {
        if (!watcher_.directories().contains(path)) {
            added.append(path);
        }
    }
    if (!added.isEmpty()) {
        watcher_.addPaths(added);
    }
}

QString TQVPriceFolder::Shown(const QString& path) const {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QString folder = QFileInfo(folder_).absoluteFilePath() + QLatin1Char('/');
    // For example, with folder "/data", "/data/sub/x.csv" is shown as "sub/x.csv"; a path outside
    // the folder is shown whole.
    return absolute.startsWith(folder) ? absolute.mid(folder.size()) : absolute;
}

bool TQVPriceFolder::IsKnown(const QString& path, const QDateTime& modified, qint64 size) const {
    const auto known = known_.find(path);
    return known != known_.end() && known->second.size == size &&
           known->second.modified == modified;
}

bool TQVPriceFolder::MarkListed(size_t position, const QString& problem) {
    TQVListedFile& file = files_[position];
    const QString sentence = ProblemSentence(Shown(file.path), problem);
    // Returns whether the shown problem changed, so callers emit Changed only for a visible
    // change.
    if (file.entry.Problem == sentence) {
        return false;
    }
    file.entry.Problem = sentence;
    return true;
}

void TQVPriceFolder::SetProblem(const QString& path, const QString& problem) {
    const QFileInfo info(path);
    // The problem is stored with the file's current size and time of change, so the check leaves
    // it in place until the file changes. Every entry with this path is updated.
    known_[path] = {info.size(), info.lastModified(), problem};
    bool changed = false;
    for (size_t position = 0; position < files_.size(); ++position) {
        if (files_[position].path == path) {
            changed = MarkListed(position, problem) || changed;
        }
    }
    if (changed) {
        emit Changed();
    }
}

bool TQVPriceFolder::CheckNext() {
    // Callers keep nextCheck_ below the number of files. Advancing first means each position is
    // looked at once per pass.
    const size_t position = nextCheck_++;
    const QString& path = files_[position].path;
    const QFileInfo info(path);
    if (IsKnown(path, info.lastModified(), info.size())) {
        return false;
    }
    const QString problem = TQVPriceFile::ProblemAtStart(path);
    known_[path] = {info.size(), info.lastModified(), problem};
    return MarkListed(position, problem);
}

void TQVPriceFolder::CheckSome() {
    QElapsedTimer slice;
    slice.start();
    bool changed = false;
    // The time is checked before each file, so one slow file may run past the 10 ms.
    while (nextCheck_ < files_.size() && slice.elapsed() < kCheckSliceMs) {
        changed = CheckNext() || changed;
    }
    if (nextCheck_ < files_.size()) {
        // A 0 ms single-shot timer lets other events run before the next slice.
        checkTimer_.start(0);
    }
    if (changed) {
        emit Changed();
    }
}

void TQVPriceFolder::CheckAll() {
    // Stopped so that no slice runs after everything has been checked; the check goes on from
    // nextCheck_.
    checkTimer_.stop();
    bool changed = false;
    while (nextCheck_ < files_.size()) {
        changed = CheckNext() || changed;
    }
    if (changed) {
        emit Changed();
    }
}
