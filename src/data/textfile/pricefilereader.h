#pragma once

#include <QString>

#include "data/interfacedata.h"
#include "data/textfile/pricefile.h"

// The newest `bars` bars of a price file at an interval (its own, or one joined from it), or
// why the file gives none.
TQVHistoryCopy HistoryOfFile(const TQVPriceFile& file, TQVInterval interval, int bars);

// Reads one price file apart from the interface that lists it; each reading opens the file
// anew, so readers of different files run side by side on any threads.
class TQVPriceFileReader : public TQVHistoryReader {
  public:
    TQVPriceFileReader(QString path, TQVInterval interval, int bars);

    // The file's size and time of change.
    QString Version() const override;
    TQVHistoryCopy Read() const override;

  private:
    QString path_;
    TQVInterval interval_;
    int bars_;
};
