/*
 * Keeps chart points in a vector and counts update brackets, clears and repaints for tests to
 * check. The OHLC subclass stores bar values whole, while a plain series keeps its single value as
 * the close.
 */
#pragma once

#include <QString>

#include <algorithm>
#include <vector>

#include "plot/seriestarget.h"

// A chart series held in vectors, for tests of what writes into series. It counts its update
// brackets (and the deepest nesting), clears and repaints.
template <typename Target>
class TQVMemoryPoints : public Target {
  public:
    struct Point {
        double x = 0;
        TQVOhlc ohlc;  // a plain series keeps its y value as the close
        QString label;
        friend bool operator==(const Point&, const Point&) = default;
    };

    int Count() const override { return static_cast<int>(points.size()); }
    void Clear() override {
        points.clear();
        ++clears;
    }
    void BeginUpdate() override {
        // Depth is taken after the increment: Begin, Begin, End, Begin gives depths 1, 2, 2, so
        // maxDepth is 2.
        ++begins;
        maxDepth = std::max(maxDepth, begins - ends);
    }
    void EndUpdate() override { ++ends; }
    void Repaint() override { ++repaints; }
    int AddXY(double x, double y, const QString& label) override {
        // The single value fills the braced initialiser, and Y reads it back from Close.
        points.push_back({x, {y, y, y, y}, label});
        return Count() - 1;
    }
    void DeleteFirst(int count) override {
        // The count is clamped to the size, so asking for more points than are held empties the
        // series.
        points.erase(points.begin(), points.begin() + std::min(count, Count()));
    }
    int LocateX(double x) const override {
        // Matches x exactly and returns the first such index, or -1 when no point has it.
        const auto found = std::find_if(points.begin(), points.end(),
                                        [x](const Point& point) { return point.x == x; });
        return found == points.end() ? -1 : static_cast<int>(found - points.begin());
    }
    // at() throws std::out_of_range for an index outside the points.
    double X(int index) const override { return points.at(index).x; }
    double Y(int index) const override { return points.at(index).ohlc.Close; }
    void SetY(int index, double y) override { points.at(index).ohlc.Close = y; }
    QString Label(int index) const override { return points.at(index).label; }

    std::vector<double> Xs() const {
        std::vector<double> xs;
        for (const Point& point : points) {
            xs.push_back(point.x);
        }
        return xs;
    }
    // Brackets opened and not yet closed.
    int OpenBrackets() const { return begins - ends; }

    std::vector<Point> points;
    int begins = 0;
    int ends = 0;
    int maxDepth = 0;
    int clears = 0;
    int repaints = 0;
};

using TQVMemorySeries = TQVMemoryPoints<TQVSeriesTarget>;

class TQVMemoryOhlcSeries : public TQVMemoryPoints<TQVOhlcTarget> {
  public:
    int AddOhlc(double x, const TQVOhlc& values, const QString& label) override {
        // Unlike AddXY, this keeps the given values whole.
        points.push_back({x, values, label});
        return Count() - 1;
    }
    TQVOhlc Ohlc(int index) const override { return points.at(index).ohlc; }
    void SetOhlc(int index, const TQVOhlc& values) override { points.at(index).ohlc = values; }
};
