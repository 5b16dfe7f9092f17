#pragma once

#include <QList>
#include <QStringList>

#include "chart/chartpanes.h"

class QComboBox;

// The "Axis:" lists of the trend-line and crosshair editors: the price series' title, then the
// titles of the shown boxes' lines in box order. An entry stands for its series by title (and,
// among equal titles, by their order), never by its position among all boxes, so an entry can
// never pick a hidden box, nor another box after boxes were shown, hidden or removed.
namespace AxisChoices {

QStringList Titles(const TQVSeries& price, const QList<TQVPaneBox>& boxes);
// The entries an "Axis:" list shows.
QStringList Entries(const QComboBox& list);
// The series entry index of entries stands for: price for entry 0 and for an index out of
// range, and also when no shown box's line carries the entry's title any more.
TQVSeries* SeriesAt(const QStringList& entries, int index, TQVSeries* price,
                    const QList<TQVPaneBox>& boxes);
// The entry of entries that stands for series; -1 when none does.
int IndexOf(const QStringList& entries, const TQVSeries* series, const TQVSeries* price,
            const QList<TQVPaneBox>& boxes);
// Fills list with the entries and selects the one that stands for series; false, selecting the
// price's entry, when none does.
bool Show(QComboBox& list, const TQVSeries* series, const TQVSeries& price,
          const QList<TQVPaneBox>& boxes);

}  // namespace AxisChoices
