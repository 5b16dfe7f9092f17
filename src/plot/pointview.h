#pragma once

#include <QObject>
#include <QString>

#include <span>

// Points a series shows without holding them: columns kept by their owner (a chart's bar store)
// and read in place. X values are ascending. A label is made when asked for. The owner tells
// the series what happens to the columns through the signals: Changed names the first point that
// changed (the points after it may have changed too; 0 when points were removed at the front);
// changes between UpdateBegun and UpdateEnded are drawn once, at the end; RepaintRequested asks
// for a draw. The spans stay valid until the next change.
class TQVPointView : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    int Count() const { return static_cast<int>(XValues().size()); }
    virtual std::span<const double> XValues() const = 0;
    virtual std::span<const double> YValues() const = 0;
    // A view without candles reads its y values for open, high and low.
    virtual std::span<const double> OpenValues() const { return YValues(); }
    virtual std::span<const double> HighValues() const { return YValues(); }
    virtual std::span<const double> LowValues() const { return YValues(); }
    // The label of a point within 0 .. Count() - 1.
    virtual QString Label(int index) const = 0;

  signals:
    void UpdateBegun();
    void UpdateEnded();
    void Changed(int firstIndex);
    void RepaintRequested();
};
