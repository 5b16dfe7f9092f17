#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

#include "data/barmodel.h"
#include "data/sharenet/snprotocol.h"

// Reads a history file: its first line names the columns, every further non-blank line is one
// record. Values are separated by commas and may be enclosed in double quotes; a space ends an
// unquoted value. A record returns its values as NAME=value lines in column order, so that it
// reads like the feed's update records; a column a record lacks reads as an empty value.
class TQVHistoryCsv {
  public:
    // Reads the text from the line after its first skipLines lines. The text is shared, not
    // copied.
    void OpenText(const QByteArray& text, int skipLines = 0);
    void Close();

    // Moves to the first or the next record, or to the record at a position from 0; false when
    // there is none.
    bool First();
    bool Next();
    bool MoveTo(qsizetype position);
    // Whether the last record ends with a line end. A text cut off in transfer usually ends
    // inside its last record, which may then still read as valid values.
    bool LastRecordEnded() const { return lastRecordEnded_; }
    TQVUpdateRecord Record() const;
    QString Value(QLatin1String name) const;
    // Number of records in the file.
    qsizetype RecordCount() const { return static_cast<qsizetype>(records_.size()); }

  private:
    static QStringList SplitValues(QByteArrayView line);

    QStringList columns_;
    std::vector<QByteArrayView> records_;
    QByteArray text_;
    qsizetype current_ = -1;
    bool lastRecordEnded_ = true;
};

// Converts the current record of a history file into a bar: the date-time from H3:DATE and
// TIME (South African time, turned into local time when convert is set), prices and volume
// read with "." as the decimal point. On failure, error says why; numberError is set when a
// number did not convert, with the text the log shows after "StrToFloat Convert Error - ".
bool HistoryRecordToBar(const TQVHistoryCsv& reader, bool convert, PriceBar& bar, QString& error,
                        bool& numberError);

// Joins consecutive bars of the same calendar week (from Monday) or month into one bar that
// starts on the Monday or the first of the month. Bars that already are weeks or months stay.
void JoinCalendarBars(std::vector<PriceBar>& bars, QChar kind);
