#pragma once

#include <QHash>
#include <QLocale>
#include <QObject>

#include <memory>
#include <span>
#include <vector>

#include "data/barmodel.h"
#include "plot/pointview.h"

// The bars of one chart, held once, as columns: each bar's position (counted from the oldest bar
// the data interface holds), date-time, open, high, low, close and volume. Positions ascend.
// The chart's series show them through three views: the price (closes as y, with open, high and
// low), the closing line (closes) and the volume. A label is the bar's date-time text, made when
// asked for.
//
// Every change is told to the three views; changes between BeginUpdate and the matching
// EndUpdate are drawn once, at the end. Indexes outside 0 .. Count() - 1 are ignored.
class TQVBarStore : public QObject {
    Q_OBJECT
  public:
    explicit TQVBarStore(QObject* parent = nullptr);
    ~TQVBarStore() override;

    int Count() const { return static_cast<int>(positions_.size()); }
    std::span<const double> Positions() const { return positions_; }
    std::span<const double> DateTimes() const { return dateTimes_; }
    std::span<const double> Opens() const { return opens_; }
    std::span<const double> Highs() const { return highs_; }
    std::span<const double> Lows() const { return lows_; }
    std::span<const double> Closes() const { return closes_; }
    std::span<const double> Volumes() const { return volumes_; }
    // The bar at index with its date-time and values (no reserved bytes).
    PriceBar Bar(int index) const;
    // Index of the bar at position, or -1.
    int Locate(double position) const;

    void Clear();
    // Appends a bar at position, which must exceed the last position.
    void Append(double position, const PriceBar& bar);
    // Rewrites the values and the volume of the bar at index; its date-time stays.
    void Rewrite(int index, const PriceBar& bar);
    void DeleteFirst(int count);

    void BeginUpdate();
    void EndUpdate();
    // Asks the series for one full draw.
    void Repaint();

    TQVPointView& PriceView() const;
    TQVPointView& CloseView() const;
    TQVPointView& VolumeView() const;

  private:
    class View;
    // Tells the views that the bars from firstIndex on changed.
    void Changed(int firstIndex);
    // The date-time text of the bar at index. Texts made are kept for the date-times of the
    // last few hundred bars asked for (the axis asks for the same bars at every draw), and for
    // one locale.
    QString LabelAt(int index) const;

    static constexpr int kKeptLabels = 512;
    mutable QHash<double, QString> labels_;
    mutable QLocale labelLocale_;

    std::vector<double> positions_, dateTimes_, opens_, highs_, lows_, closes_, volumes_;
    std::unique_ptr<View> price_, close_, volume_;
};
