#pragma once

#include <QObject>
#include <QString>

// A series as the chart's series data source fills it: points in insertion order, each with an
// x value (the bar position), its values and a text label (the bar's date-time). The plot's
// series implement it; the data source writes only through it, so that it can fill series held
// in memory as well. Destroying a series is seen through QPointer.
class TQVSeriesTarget : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    virtual int Count() const = 0;
    virtual void Clear() = 0;
    // Changes between BeginUpdate and the matching EndUpdate are drawn once, at the end.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual void Repaint() = 0;
    // Appends a point and returns its index.
    virtual int AddXY(double x, double y, const QString& label) = 0;
    // Deletes the first count points.
    virtual void DeleteFirst(int count) = 0;
    // Index of the point whose x value is x, or -1.
    virtual int LocateX(double x) const = 0;
    virtual double X(int index) const = 0;
    virtual double Y(int index) const = 0;
    virtual void SetY(int index, double y) = 0;
    virtual QString Label(int index) const = 0;
};

// One OHLC point of a price series.
struct TQVOhlc {
    double Open = 0;
    double High = 0;
    double Low = 0;
    double Close = 0;
    friend bool operator==(const TQVOhlc&, const TQVOhlc&) = default;
};

// A price (candle) series: the y value of a point is its close.
class TQVOhlcTarget : public TQVSeriesTarget {
    Q_OBJECT
  public:
    using TQVSeriesTarget::TQVSeriesTarget;

    virtual int AddOhlc(double x, const TQVOhlc& values, const QString& label) = 0;
    virtual TQVOhlc Ohlc(int index) const = 0;
    virtual void SetOhlc(int index, const TQVOhlc& values) = 0;
};
