#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <deque>

// One recorded log entry: its time text and the padded title and description.
struct TQVLogEntry {
    QString time;
    QString title;
    QString description;
};

// The log store: the entries of the current run, oldest first, mirrored to a text file that
// always holds exactly the store's lines. The store keeps at most kSizeLimit characters of
// file lines, dropping the oldest entries first.
class TQVLogFile {
  public:
    static constexpr qint64 kSizeLimit = 10485760;

    // Points the store at fileName and empties it. The file on disk is left as it is until
    // the first entry of the run replaces it.
    void Open(const QString& fileName);

    // Appends an entry, trims the store to the size limit and brings the file up to date. An
    // entry the file could not take stays in the store; the next entry rewrites the file.
    void Add(const TQVLogEntry& entry);

    const std::deque<TQVLogEntry>& Entries() const { return entries_; }

    // The entry's line in the file, with every ">" of the title doubled, ended by CR LF.
    static QString FileLine(const TQVLogEntry& entry);
    // The time text of an entry made at a local moment: the locale's short date, a blank, and
    // the locale's long time without its time-zone name.
    static QString TimeText(const QDateTime& local, const QLocale& locale);

  private:
    bool Trim();
    void Rewrite();
    void Append(const QString& line);

    std::deque<TQVLogEntry> entries_;
    std::deque<qint64> lineLengths_;
    qint64 totalLength_ = 0;
    QString fileName_;
    bool fileInSync_ = false;
};
