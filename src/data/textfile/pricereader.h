#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

#include "data/barmodel.h"
#include "data/textfile/pricefileformat.h"

// The rows a reading skipped: how many, and the first of them with its line number (counted
// from 1, the header included) and what is wrong with it.
struct TQVSkippedRows {
    int count = 0;
    int firstLine = 0;
    QString firstProblem;

    void Add(int line, const QString& problem);
};

// What reading a price file's text found.
struct TQVPriceReading {
    // Why the text holds no price history; empty when it does.
    QString problem;
    TQVPriceLayout layout;
    TQVDateFormat dateFormat = TQVDateFormat::Iso;
    // The dates could be day-first or month-first, and the choice was made by their order.
    bool dateFormatGuessed = false;
    // Oldest first, one bar per date-time (a later row replaces an earlier one).
    std::vector<PriceBar> bars;
    // The rows were in date order already, so rows written later can be added at the end.
    bool inFileOrder = true;
    // The text up to the end of its last complete line, and the lines in it.
    qint64 completeBytes = 0;
    int completeLines = 0;
    // The newest bar comes from a last line with no line end yet, which may still be written.
    bool provisional = false;
    TQVSkippedRows skipped;
};

// Reads the whole text of a price file: the header's layout, the date format (day-first and
// month-first are told apart by the values, else by which gives dates in order, else day-first
// is taken), and every row. Blank lines are passed over; malformed rows are skipped and
// counted, except an unfinished last line, which is left for a later reading.
TQVPriceReading ReadPriceText(const QByteArray& text);

// What the rows added to a file since an earlier reading hold.
struct TQVPriceTail {
    std::vector<PriceBar> bars;  // in file order
    qint64 completeBytes = 0;    // the tail up to the end of its last complete line
    int completeLines = 0;
    bool provisional = false;  // the last bar comes from a line with no line end yet
    TQVSkippedRows skipped;
};

// Reads rows appended to a file, with the layout and date format of the earlier reading.
// firstLine is the line number of the tail's first line.
TQVPriceTail ReadPriceTail(const QByteArray& tail, const TQVPriceReading& earlier, int firstLine);
