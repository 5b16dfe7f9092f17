#include "base/logfile.h"

#include "base/atomicfile.h"

#include <QFile>

void TQVLogFile::Open(const QString& fileName) {
    fileName_ = fileName;
    entries_.clear();
    lineLengths_.clear();
    totalLength_ = 0;
    fileInSync_ = false;
}

QString TQVLogFile::FileLine(const TQVLogEntry& entry) {
    QString title = entry.title;
    title.replace(QLatin1String(">"), QLatin1String(">>"));
    return QLatin1Char('[') + entry.time + QLatin1Char(']') + title + QLatin1Char('>') +
           entry.description + QLatin1String("\r\n");
}

namespace {

// A time format without its time-zone field ("t") and without what only framed that field.
QString WithoutTimeZone(const QString& format) {
    QString kept;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'') {
            quoted = !quoted;
        }
        if (quoted || c != u't') {
            kept += c;
        }
    }
    kept.remove(QStringLiteral("()"));
    kept.remove(QStringLiteral("[]"));
    return kept.simplified();
}

}  // namespace

QString TQVLogFile::TimeText(const QDateTime& local, const QLocale& locale) {
    return locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(local.time(), WithoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

void TQVLogFile::Add(const TQVLogEntry& entry) {
    const QString line = FileLine(entry);
    entries_.push_back(entry);
    lineLengths_.push_back(line.size());
    totalLength_ += line.size();
    const bool trimmed = Trim();
    if (fileInSync_ && !trimmed) {
        Append(line);
    } else {
        Rewrite();
    }
}

bool TQVLogFile::Trim() {
    // Keep the newest entries whose lines reach the limit together: drop the oldest entry
    // as long as the lines of the entries after it still reach it.
    bool trimmed = false;
    while (entries_.size() > 1 && totalLength_ - lineLengths_.front() >= kSizeLimit) {
        totalLength_ -= lineLengths_.front();
        entries_.pop_front();
        lineLengths_.pop_front();
        trimmed = true;
    }
    return trimmed;
}

void TQVLogFile::Rewrite() {
    fileInSync_ = false;
    if (fileName_.isEmpty()) {
        return;
    }
    QByteArray bytes;
    for (const TQVLogEntry& entry : entries_) {
        bytes += FileLine(entry).toLocal8Bit();
    }
    // The log is rewritten for every entry once it is full; syncing each copy to the disk
    // would make every entry cost a disk flush.
    fileInSync_ = WriteFileAtomically(fileName_, bytes, nullptr, Durability::Cached);
}

void TQVLogFile::Append(const QString& line) {
    // Appending one line gives the same bytes as rewriting the whole store.
    QFile file(fileName_);
    const QByteArray bytes = line.toLocal8Bit();
    fileInSync_ = file.open(QIODevice::WriteOnly | QIODevice::Append) &&
                  file.write(bytes) == bytes.size() && file.flush();
}
