/*
 * Keeps one chart's bars as parallel column vectors and hands them to series through three View
 * objects that read those columns in place. Each View holds references into the store, so the
 * store owns its views and must outlive them. Every change (Append, Rewrite, Clear, DeleteFirst)
 * ends in Changed, which signals all three views with the first changed index. BeginUpdate and
 * EndUpdate bracket a batch of such changes. Labels are formatted only when asked for and cached
 * for the current locale.
 */
#include "chart/barstore.h"

#include <algorithm>
#include <cmath>

#include "data/bardatetext.h"

// One view of the store: the positions as x, a column as y, the store's open, high and low when
// it shows candles, and the date-time text as label.
class TQVBarStore::View : public TQVPointView {
  public:
    // y is kept by reference, so it must be one of the store's own columns; the constructor passes
    // closes_ or volumes_.
    View(const TQVBarStore& store, const std::vector<double>& y, bool candles)
        : store_(store), y_(y), candles_(candles) {}

    std::span<const double> XValues() const override { return store_.positions_; }
    std::span<const double> YValues() const override { return y_; }
    // Without candles, open, high and low all return y, so a line or volume series sees flat bars
    // whose high and low equal the value.
    std::span<const double> OpenValues() const override {
        return candles_ ? store_.Opens() : YValues();
    }
    std::span<const double> HighValues() const override {
        return candles_ ? store_.Highs() : YValues();
    }
    std::span<const double> LowValues() const override {
        return candles_ ? store_.Lows() : YValues();
    }
    QString Label(int index) const override { return store_.LabelAt(index); }

  private:
    const TQVBarStore& store_;
    const std::vector<double>& y_;
    const bool candles_;
};

TQVBarStore::TQVBarStore(QObject* parent)
    : QObject(parent),
      price_(std::make_unique<View>(*this, closes_, /*candles=*/true)),
      close_(std::make_unique<View>(*this, closes_, /*candles=*/false)),
      volume_(std::make_unique<View>(*this, volumes_, /*candles=*/false)) {}

TQVBarStore::~TQVBarStore() = default;

TQVPointView& TQVBarStore::PriceView() const {
    return *price_;
}

TQVPointView& TQVBarStore::CloseView() const {
    return *close_;
}

TQVPointView& TQVBarStore::VolumeView() const {
    return *volume_;
}

QString TQVBarStore::LabelAt(int index) const {
    if (index < 0 || index >= Count()) {
        return {};
    }
    const double dateTime = dateTimes_[static_cast<std::size_t>(index)];
    const QLocale locale;
    // The whole cache is dropped when the locale differs from the cached one or 512 texts are
    // kept; for example, the 513th distinct date-time asked for clears the 512 kept texts.
    if (locale != labelLocale_ || labels_.size() >= kKeptLabels) {
        labels_.clear();
        labelLocale_ = locale;
    }
    const auto kept = labels_.constFind(dateTime);
    if (kept != labels_.constEnd()) {
        return *kept;
    }
    // A date-time that cannot be formatted is cached as an empty text, so it is not formatted
    // again.
    const QString text = BarDateTimeText(dateTime, locale).value_or(QString());
    labels_.insert(dateTime, text);
    return text;
}

// An index out of range gives a default-constructed bar.
PriceBar TQVBarStore::Bar(int index) const {
    PriceBar bar;
    if (index < 0 || index >= Count()) {
        return bar;
    }
    const auto i = static_cast<std::size_t>(index);
    bar.DateTime = dateTimes_[i];
    bar.Open = opens_[i];
    bar.High = highs_[i];
    bar.Low = lows_[i];
    bar.Close = closes_[i];
    bar.Volume = volumes_[i];
    return bar;
}

int TQVBarStore::Locate(double position) const {
    if (positions_.empty()) {
        return -1;
    }
    // Positions are consecutive whole numbers: the offset from the first is the index.
    const double guess = position - positions_.front();
    // Fast path: with the first position 100, position 105 gives guess 5, accepted only if it is
    // whole, in range and positions_[5] really is 105; a gap in the positions falls through to the
    // binary search.
    if (guess >= 0 && guess < static_cast<double>(positions_.size()) &&
        guess == std::floor(guess) && positions_[static_cast<std::size_t>(guess)] == position) {
        return static_cast<int>(guess);
    }
    // The binary search needs ascending positions; a fractional or missing position gives -1.
    const auto found = std::lower_bound(positions_.begin(), positions_.end(), position);
    return found != positions_.end() && *found == position
               ? static_cast<int>(found - positions_.begin())
               : -1;
}

void TQVBarStore::Clear() {
    // All seven columns are cleared together so that their lengths stay equal.
    for (auto* column : {&positions_, &dateTimes_, &opens_, &highs_, &lows_, &closes_, &volumes_}) {
        column->clear();
    }
    Changed(0);
}

// The caller must keep positions ascending, because Locate's binary search relies on it.
void TQVBarStore::Append(double position, const PriceBar& bar) {
    positions_.push_back(position);
    dateTimes_.push_back(bar.DateTime);
    opens_.push_back(bar.Open);
    highs_.push_back(bar.High);
    lows_.push_back(bar.Low);
    closes_.push_back(bar.Close);
    volumes_.push_back(bar.Volume);
    // Only the new last index is reported as changed.
    Changed(Count() - 1);
}

// The position and date-time stay, so any cached label for this bar remains valid.
void TQVBarStore::Rewrite(int index, const PriceBar& bar) {
    if (index < 0 || index >= Count()) {
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    opens_[i] = bar.Open;
    highs_[i] = bar.High;
    lows_[i] = bar.Low;
    closes_[i] = bar.Close;
    volumes_[i] = bar.Volume;
    Changed(index);
}

void TQVBarStore::DeleteFirst(int count) {
    // The count is clamped, so DeleteFirst(10) on 4 bars erases all 4; zero or a negative count
    // changes and signals nothing.
    count = std::min(count, Count());
    if (count <= 0) {
        return;
    }
    for (auto* column : {&positions_, &dateTimes_, &opens_, &highs_, &lows_, &closes_, &volumes_}) {
        column->erase(column->begin(), column->begin() + count);
    }
    // Every remaining bar moves to a lower index, so the change is reported from 0.
    Changed(0);
}

void TQVBarStore::Changed(int firstIndex) {
    for (View* view : {price_.get(), close_.get(), volume_.get()}) {
        emit view->Changed(firstIndex);
    }
}

void TQVBarStore::BeginUpdate() {
    for (View* view : {volume_.get(), close_.get(), price_.get()}) {
        emit view->UpdateBegun();
    }
}

void TQVBarStore::EndUpdate() {
    for (View* view : {price_.get(), volume_.get(), close_.get()}) {
        emit view->UpdateEnded();
    }
}

// Only the price view's signal is emitted.
void TQVBarStore::Repaint() {
    emit price_->RepaintRequested();
}
