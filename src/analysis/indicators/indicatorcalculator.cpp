/*
 * Lets an indicator recompute only what changed since its previous call. ReadSpans cuts the input
 * to the fields read. DroppedBars and SameBars compare the input with the copies kept from the
 * last call. Recompute trims each line to its unchanged points and lets ComputeFrom append the
 * rest. Remember then updates the copies for the next call.
 */
#include "analysis/indicators/indicatorcalculator.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

namespace qv {

namespace {

// Index of the first entry where a and b (of equal length) differ in their bits, or their
// length. A live change touches the newest values only, so the rest is compared in one go.
int FirstDifference(std::span<const double> a, std::span<const double> b) {
    const auto count = static_cast<int>(a.size());
    if (count == 0) {
        return 0;
    }
    // The comparison is bitwise: a NaN matches the same NaN bits, but 0 and -0 differ.
    const auto same = [&](int i) { return std::memcmp(&a[i], &b[i], sizeof(double)) == 0; };
    // The common live case, with every value but the newest unchanged, costs one memcmp.
    if (std::memcmp(a.data(), b.data(), (a.size() - 1) * sizeof(double)) == 0) {
        return same(count - 1) ? count : count - 1;
    }
    int i = 0;
    // The prefix differs somewhere before the last entry, so this loop stops inside the span.
    while (same(i)) {
        ++i;
    }
    return i;
}

}  // namespace

IndicatorCalculator::IndicatorCalculator(unsigned fields, bool fromFirstBar,
                                         std::vector<int> firstBars, std::size_t shown)
    : fields_(fields),
      fromFirstBar_(fromFirstBar),
      firstBars_(std::move(firstBars)),
      shown_(shown),
      lines_(firstBars_.size()),
      changes_(firstBars_.size()) {}

BarValues IndicatorCalculator::ReadSpans(const BarValues& bars) const {
    std::size_t count = bars.x.size();
    // Fields the indicator does not read come back empty and do not shorten the count.
    const std::pair<unsigned, std::span<const double>> fields[] = {
        {Open, bars.open}, {High, bars.high}, {Low, bars.low}, {Close, bars.close}};
    for (const auto& [field, values] : fields) {
        if ((fields_ & field) != 0) {
            count = std::min(count, values.size());
        }
    }
    const auto cut = [&](unsigned field, std::span<const double> values) {
        return (fields_ & field) != 0 ? values.first(count) : std::span<const double>();
    };
    return {bars.x.first(count), cut(Open, bars.open), cut(High, bars.high), cut(Low, bars.low),
            cut(Close, bars.close)};
}

int IndicatorCalculator::DroppedBars(const BarValues& bars) const {
    if (x_.empty() || bars.x.empty()) {
        return -1;
    }
    // The position of the new first bar among the old ones is the number dropped. Old x 0..9 and
    // new first x 3 give 3.
    const auto found = std::find(x_.begin(), x_.end(), bars.x.front());
    return found == x_.end() ? -1 : static_cast<int>(found - x_.begin());
}

int IndicatorCalculator::SameBars(const BarValues& bars, int dropped) const {
    // Only bars present in both calls can match, after skipping the dropped ones.
    const auto count = std::min(bars.x.size(), x_.size() - dropped);
    int same = static_cast<int>(count);
    const std::pair<std::span<const double>, std::span<const double>> spans[] = {
        {x_, bars.x},
        {open_, bars.open},
        {high_, bars.high},
        {low_, bars.low},
        {close_, bars.close}};
    for (const auto& [before, now] : spans) {
        // Empty spans are fields the indicator does not read and are not compared.
        if (!now.empty()) {
            same =
                std::min(same, FirstDifference(before.subspan(dropped, count), now.first(count)));
        }
    }
    return same;
}

void IndicatorCalculator::Recompute(const BarValues& input, bool reuse) {
    const BarValues bars = ReadSpans(input);
    int dropped = reuse ? DroppedBars(bars) : -1;
    // When every point depends on the first bar, losing front bars forces a full recomputation.
    if (dropped > 0 && fromFirstBar_) {
        dropped = -1;  // every point changes
    }
    const int same = dropped < 0 ? 0 : SameBars(bars, dropped);
    for (std::size_t l = 0; l < lines_.size(); ++l) {
        IndicatorLine& line = lines_[l];
        LineChange& change = changes_[l];
        // With dropped at -1 the whole line is erased. This makes Compute and an unusable Update
        // start from nothing.
        change.dropped = dropped < 0 ? line.size() : std::min<std::size_t>(dropped, line.size());
        line.x.erase(line.x.begin(), line.x.begin() + static_cast<std::ptrdiff_t>(change.dropped));
        line.y.erase(line.y.begin(), line.y.begin() + static_cast<std::ptrdiff_t>(change.dropped));
        // A line starting at bar 19 with 100 bars the same keeps 81 points. A line starting after
        // the last unchanged bar keeps none.
        change.kept = std::min<std::size_t>(line.size(), std::max(0, same - firstBars_[l]));
        line.x.resize(change.kept);
        line.y.resize(change.kept);
    }
    // ComputeFrom runs before Remember because Remember overwrites the previous bars that SameBars
    // compared.
    computedBars_ = bars.x.size() - same;
    ComputeFrom(bars, same);
    Remember(bars, dropped, same);
}

void IndicatorCalculator::Remember(const BarValues& bars, int dropped, int same) {
    const std::pair<std::vector<double>*, std::span<const double>> copies[] = {
        {&x_, bars.x},
        {&open_, bars.open},
        {&high_, bars.high},
        {&low_, bars.low},
        {&close_, bars.close}};
    for (const auto& [copy, values] : copies) {
        // With no continuity, or with a field not read, the copy is replaced outright, which
        // empties unread fields.
        if (dropped < 0 || values.empty()) {
            copy->assign(values.begin(), values.end());
            continue;
        }
        // The bars before `same` are there already, after the dropped ones.
        copy->erase(copy->begin(),
                    copy->begin() + std::min<std::ptrdiff_t>(dropped, std::ssize(*copy)));
        // After erasing the dropped bars, the first same values already match, so only the rest is
        // copied.
        copy->resize(values.size());
        std::copy(values.begin() + same, values.end(), copy->begin() + same);
    }
}

}  // namespace qv
