#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

#include "data/barmodel.h"
#include "data/textfile/pricecolumns.h"
#include "data/textfile/pricedates.h"

// The rows a reading skipped: how many, and the first of them in the file with its line number
// (counted from 1, the header included) and what is wrong with it.
struct TQVSkippedRows {
    int count = 0;
    int firstLine = 0;
    QString firstProblem;

    // Counts a row; problem() is asked only when the row comes first of those counted.
    template <typename Problem>
    void Add(int line, Problem problem) {
        if (count++ == 0 || line < firstLine) {
            firstLine = line;
            firstProblem = problem();
        }
    }
    void Add(const TQVSkippedRows& other);
    bool operator==(const TQVSkippedRows& other) const = default;
};

// What reading a price file's text found, and what it decided from the whole text: rows
// written later are read by the same decisions.
struct TQVPriceReading {
    // Why the text holds no price history; empty when it does.
    QString problem;
    TQVPriceLayout layout;
    int layoutLine = 0;  // the header's line, or the first row's in a file without one
    TQVDateOrder dateOrder{TQVDateFormat::Iso, TQVDateOrderBy::Shape};
    char dateSeparator = 0;  // of dates with the year last
    char decimal = '.';
    // The decimal mark was shown by a number, or taken from as many rows as are ever looked at.
    bool decimalSettled = true;
    // The date format was told by a complete row.
    bool dateSettled = true;
    // The volumes are the tick counts, as the volume column holds nothing but zeros.
    bool tickVolume = false;
    // The rows run from the oldest to the newest.
    bool forward = true;
    // Oldest first, one bar per date-time.
    std::vector<PriceBar> bars;
    // How the text was written (its line end, and whether it was converted to UTF-8), the text
    // up to the end of its last complete line, and the lines in it.
    char lineEnd = '\n';
    bool asWritten = true;
    qint64 completeBytes = 0;
    int completeLines = 0;
    // The newest bar comes from a last line with no line end yet, which may still be written.
    bool provisional = false;
    TQVSkippedRows skipped;

    // Whether rows appended later can be read by themselves: nothing they may hold changes what
    // was decided from the whole text.
    bool Followable() const;
};

// Reads the whole text of a price file: its encoding and line ends, its layout (from a header,
// which may follow a few lines of other text, or by position), how it writes numbers and dates
// (day-first or month-first decided by all its dates), the direction of its rows, and every row.
// Blank lines and rows without a date or prices (the projections of an exported chart) are
// passed over; rows that are malformed, no bar (a high below the low, an open or close outside
// them), repeat a date-time already read or go against the file's direction are skipped and
// counted, except an unfinished last line, which is left for a later reading.
TQVPriceReading ReadPriceText(const QByteArray& text);

// Why a price file cannot be read, as far as the start of its text shows ("is empty", "has no
// header naming ..."); empty when it may be read.
QString ProblemAtStart(const QByteArray& start);

// What the rows added to a file since an earlier reading hold.
struct TQVPriceTail {
    std::vector<PriceBar> bars;  // in file order, each after the one before
    qint64 completeBytes = 0;    // the tail up to the end of its last complete line
    int completeLines = 0;
    bool provisional = false;  // the last bar comes from a line with no line end yet
    TQVSkippedRows skipped;
    // A row goes back in time, or has a volume where the earlier reading took the tick counts:
    // only reading the whole text again decides right.
    bool needsWholeReading = false;
};

// Reads rows appended to a followable file, by the decisions of the earlier reading. firstLine
// is the line number of the tail's first line; newest the date-time of the newest bar read
// from complete lines.
TQVPriceTail ReadPriceTail(const QByteArray& tail, const TQVPriceReading& earlier, int firstLine,
                           double newest);
