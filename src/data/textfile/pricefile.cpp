/*
 * Reads one price file into bars and follows it as it grows. Load reads the whole text, hands it
 * to ReadPriceText, and keeps the bars, the skipped rows and the reading's decisions. It also
 * keeps the size and time of change, and the last bytes up to the end of the last complete line as
 * a fingerprint. Refresh first asks IsCurrent; if the file changed and the fingerprint still sits
 * at the old end, only the tail is read with ReadPriceTail, otherwise Reload reads the file whole
 * into a fresh object and moves it in. SettleSpacing runs after every reading, so the spacing and
 * any problem it sets match the bars.
 */
#include "data/textfile/pricefile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// Enough of the text's end to notice a file that was rewritten rather than appended to.
constexpr qint64 kFingerprintBytes = 64;
// Enough of a file's start to hold its header and first rows.
constexpr qint64 kStartBytes = 16384;

// The last bytes before end, at most 64 of them: end 10 gives bytes 0 to 9, end 1000 gives bytes
// 936 to 999.
QByteArray Fingerprint(const QByteArray& text, qint64 end) {
    const qint64 length = qMin(end, kFingerprintBytes);
    return text.mid(end - length, length);
}

// The first letter of the error text is lowered so that it reads on after the colon.
QString CannotBeRead(const QFile& file) {
    QString reason = file.errorString();
    if (!reason.isEmpty()) {
        reason[0] = reason[0].toLower();
    }
    return QStringLiteral("cannot be read: ") + reason;
}

}  // namespace

TQVPriceFile::TQVPriceFile(QString path) : path_(std::move(path)) {}

QString TQVPriceFile::ProblemAtStart(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return CannotBeRead(file);
    }
    // At most 16384 bytes are read, however large the file is.
    QByteArray start = file.read(kStartBytes);
    // Only whole lines: a header cut short would name too little.
    const qsizetype lineEnd = std::max(start.lastIndexOf('\n'), start.lastIndexOf('\r'));
    // When the file goes on past what was read, everything after the last line break is dropped. A
    // file read to its end keeps an unfinished last line, and a start with no line break at all is
    // kept whole.
    if (!file.atEnd() && lineEnd >= 0) {
        start.truncate(lineEnd + 1);
    }
    // The leading :: calls the free function of this name, not this static member.
    return ::ProblemAtStart(start);
}

QString TQVPriceFile::Note() const {
    QStringList parts;
    if (skipped_.count == 1) {
        parts.append(QStringLiteral("1 row skipped (line %1: %2)")
                         .arg(skipped_.firstLine)
                         .arg(skipped_.firstProblem));
    } else if (skipped_.count > 1) {
        parts.append(QStringLiteral("%1 rows skipped (first at line %2: %3)")
                         .arg(skipped_.count)
                         .arg(skipped_.firstLine)
                         .arg(skipped_.firstProblem));
    }
    // The date order is only told when it was chosen by sequence or by this computer's order; any
    // other choice adds nothing to the note.
    const TQVDateOrder& order = reading_.dateOrder;
    const QString dates =
        QStringLiteral("dates read as ") + DateFormatName(order.format, reading_.dateSeparator);
    if (order.by == TQVDateOrderBy::Sequence) {
        parts.append(dates + QStringLiteral(", the order that keeps them in sequence"));
    } else if (order.by == TQVDateOrderBy::Locale) {
        parts.append(dates + QStringLiteral(", this computer's order, as they read either way"));
    }
    QString note = parts.join(QStringLiteral("; "));
    if (!note.isEmpty()) {
        note[0] = note[0].toUpper();
    }
    return note;
}

bool TQVPriceFile::Load() {
    // The time of change is taken before reading, so that a write during the reading is
    // noticed by the next refresh.
    modified_ = QFileInfo(path_).lastModified();
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        problem_ = CannotBeRead(file);
        // A size of -1 never matches a file on disk, so IsCurrent stays false and the next Refresh
        // tries again.
        size_ = -1;
        return false;
    }
    const QByteArray text = file.readAll();
    size_ = text.size();
    reading_ = ReadPriceText(text);
    // The fingerprint ends at the last complete line, not at the end of the text, so an unfinished
    // last line that is later finished still matches.
    fingerprint_ = Fingerprint(text, reading_.completeBytes);
    problem_ = reading_.problem;
    bars_ = std::move(reading_.bars);
    // Clearing after the move leaves reading_ with an empty vector rather than one in an
    // unspecified state.
    reading_.bars.clear();
    skipped_ = reading_.skipped;
    SettleSpacing();
    // SettleSpacing may have set the problem, so a file whose bars have no usable spacing also
    // returns false.
    return problem_.isEmpty();
}

void TQVPriceFile::SettleSpacing() {
    spacing_ = DetectSpacing(bars_);
    // The reading's own problem comes first; the spacing's problem is taken only when there is
    // none.
    if (problem_.isEmpty() && spacing_.kind == TQVBarSpacing::Kind::Unknown) {
        problem_ = spacing_.problem;
    }
}

bool TQVPriceFile::IsCurrent() const {
    const QFileInfo info(path_);
    return info.exists() && info.size() == size_ && info.lastModified() == modified_;
}

// A file that cannot be opened leaves this object as it was and reports Lost.
TQVPriceFile::Change TQVPriceFile::Reload() {
    QFile probe(path_);
    if (!probe.open(QIODevice::ReadOnly)) {
        return Change::Lost;
    }
    probe.close();
    TQVPriceFile fresh(path_);
    // When this object already had a problem, a failed fresh reading still replaces it, so the
    // problem text follows the file.
    if (!fresh.Load() && problem_.isEmpty()) {
        // Most likely caught half-written: the bars read before stand until it can be read.
        return Change::None;
    }
    *this = std::move(fresh);
    return Change::Reloaded;
}

TQVPriceFile::Change TQVPriceFile::Refresh() {
    if (IsCurrent()) {
        return Change::None;
    }
    // Taken before reading, for the same reason as in Load.
    const QDateTime modified = QFileInfo(path_).lastModified();
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        return Change::Lost;
    }
    const qint64 end = reading_.completeBytes;
    const qint64 printed = fingerprint_.size();
    // Any of these reads the file whole: a problem, no bars, a reading that cannot be followed, a
    // file shorter than the last complete end, or bytes at that end that no longer match. For
    // example, with completeBytes 5000 and a 64-byte fingerprint, bytes 4936 to 4999 must match.
    // After the match the position is 5000, so the tail starts at the old complete end.
    if (!problem_.isEmpty() || bars_.empty() || !reading_.Followable() || file.size() < end ||
        !file.seek(end - printed) || file.read(printed) != fingerprint_) {
        return Reload();
    }
    const QByteArray tail = file.readAll();
    // The unfinished line read last time is read again, so its bar makes way.
    const size_t kept = bars_.size() - (reading_.provisional ? 1 : 0);
    const double newest =
        kept > 0 ? bars_[kept - 1].DateTime : std::numeric_limits<double>::lowest();
    // The tail's first line is numbered completeLines + 1. When no bar is kept, newest is the
    // lowest double.
    const TQVPriceTail read = ReadPriceTail(tail, reading_, reading_.completeLines + 1, newest);
    if (read.needsWholeReading) {
        return Reload();
    }
    const size_t countBefore = bars_.size();
    // Copied before the resize, which may drop the provisional bar.
    const PriceBar newestBefore = bars_.back();
    bars_.resize(kept);
    bars_.insert(bars_.end(), read.bars.begin(), read.bars.end());
    skipped_.Add(read.skipped);
    // printed + read.completeBytes is the new complete end inside old fingerprint plus tail. For
    // example, with 64 printed bytes and 250 complete bytes of a 300-byte tail, the new
    // fingerprint is the 64 bytes before offset 314.
    fingerprint_ = Fingerprint(fingerprint_ + tail, printed + read.completeBytes);
    modified_ = modified;
    // The position after readAll is the end of what was read, which may differ from a size taken
    // earlier.
    size_ = file.pos();
    reading_.completeBytes += read.completeBytes;
    reading_.completeLines += read.completeLines;
    reading_.provisional = read.provisional;
    // A spacing told by a few bars may be told otherwise by more.
    SettleSpacing();
    // The newest bar is compared byte for byte, so a provisional bar read again with the same
    // values reports no change.
    const bool changed = bars_.size() != countBefore || bars_.empty() ||
                         std::memcmp(&bars_.back(), &newestBefore, sizeof(PriceBar)) != 0;
    return changed ? Change::Appended : Change::None;
}
