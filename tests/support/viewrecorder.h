#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <algorithm>
#include <vector>

#include "plot/pointview.h"
#include "plot/qvseries.h"

// Watches one view of a chart's bar store, for tests of what writes into the store: reads its
// points as they stand and counts the update brackets it was told (and the deepest nesting),
// the times it was emptied and the draws it asked for.
class TQVViewRecorder {
  public:
    struct Point {
        double x = 0;
        TQVOhlc ohlc;  // a view without candles reads its y value as the close
        QString label;
        friend bool operator==(const Point&, const Point&) = default;
    };

    void Watch(const TQVPointView& view) {
        view_ = &view;
        QObject::connect(&view, &TQVPointView::UpdateBegun, &context_, [this] {
            ++begins;
            maxDepth = std::max(maxDepth, begins - ends);
        });
        QObject::connect(&view, &TQVPointView::UpdateEnded, &context_, [this] { ++ends; });
        QObject::connect(&view, &TQVPointView::RepaintRequested, &context_, [this] { ++repaints; });
        QObject::connect(&view, &TQVPointView::Changed, &context_, [this] {
            if (view_->Count() == 0) {
                ++clears;
            }
        });
    }

    int Count() const { return view_ ? view_->Count() : 0; }
    Point At(int index) const {
        const auto at = static_cast<std::size_t>(index);
        return {view_->XValues()[at],
                {view_->OpenValues()[at], view_->HighValues()[at], view_->LowValues()[at],
                 view_->YValues()[at]},
                view_->Label(index)};
    }
    std::vector<Point> Points() const {
        std::vector<Point> points;
        for (int i = 0; i < Count(); ++i) {
            points.push_back(At(i));
        }
        return points;
    }
    Point Last() const { return At(Count() - 1); }
    std::vector<double> Xs() const {
        const auto x = view_ ? view_->XValues() : std::span<const double>();
        return {x.begin(), x.end()};
    }
    // Brackets opened and not yet closed.
    int OpenBrackets() const { return begins - ends; }

    int begins = 0;
    int ends = 0;
    int maxDepth = 0;
    int clears = 0;
    int repaints = 0;

  private:
    QObject context_;
    QPointer<const TQVPointView> view_;
};
