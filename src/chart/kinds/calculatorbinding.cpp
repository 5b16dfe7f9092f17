#include "chart/kinds/calculatorbinding.h"

#include <algorithm>
#include <span>

#include "analysis/indicators/indicatorcalculator.h"

namespace {

// Follows a line's change: its dropped points leave the front, the kept ones stay and the rest
// is put after them.
void Follow(TQVSeries* series, const qv::IndicatorLine& line, const qv::LineChange& change) {
    if (series == nullptr) {
        return;
    }
    series->ReplaceTail(static_cast<int>(change.dropped), static_cast<int>(change.kept),
                        std::span(line.x).subspan(change.kept),
                        std::span(line.y).subspan(change.kept));
}

}  // namespace

void BindCalculator(TQVFunctionSeries& line, std::unique_ptr<qv::IndicatorCalculator> calculator,
                    const QList<TQVCompanion>& companions) {
    line.SetUpdatingComputation(
        [calculator = std::shared_ptr<qv::IndicatorCalculator>(std::move(calculator)), companions](
            const TQVSeries& source, TQVFunctionSeries& output, bool restart) {
            const qv::BarValues bars{source.XValues(), source.OpenValues(), source.HighValues(),
                                     source.LowValues(), source.YValues()};
            if (restart) {
                calculator->Compute(bars);
            } else {
                calculator->Update(bars);
            }
            const std::size_t lines =
                std::min<std::size_t>(calculator->LineCount(), companions.size() + 1);
            for (std::size_t l = 0; l < lines; ++l) {
                TQVSeries* series =
                    l == 0 ? &output : output.Companion(companions[static_cast<qsizetype>(l) - 1]);
                Follow(series, calculator->Line(l), calculator->Change(l));
            }
        },
        companions);
}
