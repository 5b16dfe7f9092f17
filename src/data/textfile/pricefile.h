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
// A file that grows is followed by reading what was appended, with the same outcome as reading
// the grown file whole; anything else that changes it makes it read again in whole.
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

    // Why a file cannot be charted as far as its first lines show, without reading it all
    // ("cannot be read: permission denied", "is empty", "has no header naming ..."); empty
    // when it may be charted.
    static QString ProblemAtStart(const QString& path);

    // Reads the whole file; false when it holds no price history (Problem says why).
    bool Load();
    // Reads what changed since the last reading. A rewritten file that cannot be read now (it
    // may be being written) keeps its bars and reports no change.
    Change Refresh();

    const QString& Path() const { return path_; }
    // Why the file cannot be charted, to follow its name ("is empty", "cannot be read:
    // permission denied"); empty when it can.
    const QString& Problem() const { return problem_; }
    // Oldest first, with the date-times as written.
    const std::vector<PriceBar>& Bars() const { return bars_; }
    const TQVBarSpacing& Spacing() const { return spacing_; }
    std::bitset<kIntervalCount> Intervals() const { return IntervalsBuiltFrom(spacing_); }
    // What the reading decided: layout, date order, direction.
    const TQVPriceReading& Reading() const { return reading_; }
    // The rows of the whole file that were skipped.
    const TQVSkippedRows& Skipped() const { return skipped_; }
    // What the user should know of the reading: the rows skipped ("3 rows skipped (first at
    // line 7: "x" is not a number)") and how dates that read either way were read; empty when
    // there is nothing to say.
    QString Note() const;
    // The file on disk is the one last read: same size and time of change.
    bool IsCurrent() const;

  private:
    // Reads the file again in whole.
    Change Reload();
    // Works the spacing out (again) from the bars.
    void SettleSpacing();

    QString path_;
    QString problem_;
    TQVPriceReading reading_;  // its bars are moved out into bars_
    std::vector<PriceBar> bars_;
    TQVBarSpacing spacing_;
    TQVSkippedRows skipped_;
    // The last bytes of the text read, which an appended file still has in place.
    QByteArray fingerprint_;
    qint64 size_ = -1;
    QDateTime modified_;
};
