/*
 * Maps the entries of an "Axis:" combo box to series and back, by title and by rank among equal
 * titles. Titles builds the entries: the price first, then each shown box line. SeriesAt and
 * IndexOf both use ShownLinesTitled, which lists the shown lines of one title in box order. So the
 * k-th entry after entry 0 with a given title stands for the k-th shown line with that title. Show
 * rebuilds the combo from the current boxes and selects the matching entry.
 */
#include "chart/chartaxischoices.h"

#include <QComboBox>

#include <algorithm>

#include "plot/qvseries.h"

namespace {

// The lines of the shown boxes that carry title, in box order.
QList<TQVSeries*> ShownLinesTitled(const QList<TQVPaneBox>& boxes, const QString& title) {
    QList<TQVSeries*> lines;
    for (const TQVPaneBox& box : boxes) {
        if (box.visible && box.series && box.series->Title() == title) {
            lines.append(box.series);
        }
    }
    return lines;
}

}  // namespace

namespace AxisChoices {

QStringList Titles(const TQVSeries& price, const QList<TQVPaneBox>& boxes) {
    QStringList titles{price.Title()};
    for (const TQVPaneBox& box : boxes) {
        if (box.visible && box.series) {
            titles.append(box.series->Title());
        }
    }
    return titles;
}

QStringList Entries(const QComboBox& list) {
    QStringList entries;
    for (int i = 0; i < list.count(); ++i) {
        entries.append(list.itemText(i));
    }
    return entries;
}

TQVSeries* SeriesAt(const QStringList& entries, int index, TQVSeries* price,
                    const QList<TQVPaneBox>& boxes) {
    if (index <= 0 || index >= entries.size()) {
        return price;
    }
    const QString& title = entries.at(index);
    // Rank among equal titles, skipping entry 0: entries [Price, RSI, MACD, RSI] with index 3
    // count one earlier RSI, so the second shown RSI line is picked.
    const auto occurrence = entries.mid(1, index - 1).count(title);
    const QList<TQVSeries*> lines = ShownLinesTitled(boxes, title);
    // When fewer shown lines carry the title than the rank needs, the price stands in.
    return occurrence < lines.size() ? lines.at(occurrence) : price;
}

int IndexOf(const QStringList& entries, const TQVSeries* series, const TQVSeries* price,
            const QList<TQVPaneBox>& boxes) {
    if (series == nullptr || entries.isEmpty()) {
        return -1;
    }
    if (series == price) {
        return 0;
    }
    const QString title = series->Title();
    // The series' rank among shown lines with its title; -1 when it is hidden or gone.
    auto occurrence = ShownLinesTitled(boxes, title).indexOf(series);
    if (occurrence < 0) {
        return -1;
    }
    for (int i = 1; i < entries.size(); ++i) {
        // The post-decrement makes the loop return at the (occurrence + 1)-th entry with the
        // title.
        if (entries.at(i) == title && occurrence-- == 0) {
            return i;
        }
    }
    return -1;
}

bool Show(QComboBox& list, const TQVSeries* series, const TQVSeries& price,
          const QList<TQVPaneBox>& boxes) {
    const QStringList titles = Titles(price, boxes);
    const int current = IndexOf(titles, series, &price, boxes);
    list.clear();
    list.addItems(titles);
    // With no match, entry 0 (the price) is selected.
    list.setCurrentIndex(std::max(current, 0));
    return current >= 0;
}

}  // namespace AxisChoices
