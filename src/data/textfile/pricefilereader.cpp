/*
 * Turns a price file into a history copy at one interval. HistoryOfFile passes on the file's
 * problem, refuses an interval its spacing cannot build, builds the bars and keeps the newest. The
 * reader loads a new TQVPriceFile on each Read, and its Version changes with the file's size and
 * time of change.
 */
#include "data/textfile/pricefilereader.h"

#include <QFileInfo>

#include <exception>
#include <utility>

#include "data/textfile/barspacing.h"

TQVHistoryCopy HistoryOfFile(const TQVPriceFile& file, TQVInterval interval, int bars) {
    TQVHistoryCopy copy;
    if (!file.Problem().isEmpty()) {
        copy.problem = file.Problem();
        return copy;
    }
    if (!file.Intervals().test(interval)) {
        copy.problem = QStringLiteral("it holds %1 bars, which make no %2 bars")
                           .arg(SpacingName(file.Spacing()), IntervalName(interval));
        return copy;
    }
    copy.bars = BuildBars(file.Bars(), file.Spacing(), interval);
    // A count below 1 is treated as 1. From 300 built bars with 100 wanted, the first 200 are
    // erased.
    const size_t wanted = static_cast<size_t>(qMax(bars, 1));
    if (copy.bars.size() > wanted) {
        copy.bars.erase(copy.bars.begin(), copy.bars.end() - static_cast<qsizetype>(wanted));
    }
    return copy;
}

TQVPriceFileReader::TQVPriceFileReader(QString path, TQVInterval interval, int bars)
    : path_(std::move(path)), interval_(interval), bars_(bars) {}

QString TQVPriceFileReader::Version() const {
    const QFileInfo info(path_);
    if (!info.exists()) {
        return {};
    }
    // Size and time of change in milliseconds, joined by a slash; empty for a missing file.
    return QStringLiteral("%1/%2").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
}

TQVHistoryCopy TQVPriceFileReader::Read() const {
    // A file too large for the memory left is the failure to expect.
    try {
        TQVPriceFile file(path_);
        // Load's result is not needed here: HistoryOfFile passes on the file's problem.
        file.Load();
        return HistoryOfFile(file, interval_, bars_);
    } catch (const std::exception& failure) {
        TQVHistoryCopy copy;
        copy.problem =
            QStringLiteral("it could not be read (%1)").arg(QString::fromLocal8Bit(failure.what()));
        return copy;
    }
}
