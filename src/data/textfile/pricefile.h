#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <bitset>
#include <vector>

#include "data/barmodel.h"
#include "data/textfile/barspacing.h"
#include "data/textfile/pricereader.h"

// One price file of the user's folder and the bars read from it. The file is only ever read.
// A file that grows is followed by reading what was appended; anything else that changes it
// makes it read again in whole.
class TQVPriceFile {
  public:
    // What a refresh found.
    enum class Change {
        None,      // nothing new
        Appended,  // bars were added at the end, or the newest bar was replaced
        Reloaded,  // the file was rewritten and read again
        Lost,      // the file can no longer be read; the bars stay as they were
    };

    explicit TQVPriceFile(QString path);

    // Reads the whole file; false when it holds no price history (Problem says why).
    bool Load();
    // Reads what changed since the last reading. A rewritten file that cannot be read now (it
    // may be being written) keeps its bars and reports no change.
    Change Refresh();

    const QString& Path() const { return path_; }
    // Why the file cannot be charted; empty when it can.
    const QString& Problem() const { return problem_; }
    // Oldest first; calendar bars (daily and longer) start at midnight.
    const std::vector<PriceBar>& Bars() const { return bars_; }
    const TQVBarSpacing& Spacing() const { return spacing_; }
    std::bitset<kIntervalCount> Intervals() const { return IntervalsBuiltFrom(spacing_); }
    TQVDateFormat DateFormat() const { return reading_.dateFormat; }
    bool DateFormatGuessed() const { return reading_.dateFormatGuessed; }
    // The rows skipped by the last Load or Refresh.
    const TQVSkippedRows& Skipped() const { return skipped_; }
    // The file on disk is the one last read: same size and time of change.
    bool IsCurrent() const;

  private:
    // Reads the file again in whole.
    Change Reload();
    void TakeReading(TQVPriceReading reading);
    // Drops the time of day from calendar bars.
    void SettleBars(std::vector<PriceBar>::iterator from);

    QString path_;
    QString problem_;
    TQVPriceReading reading_;  // layout, date format and where the text read ends
    std::vector<PriceBar> bars_;
    TQVBarSpacing spacing_;
    TQVSkippedRows skipped_;
    // The last bytes of the text read, which an appended file still has in place.
    QByteArray fingerprint_;
    qint64 size_ = -1;
    QDateTime modified_;
};
