/*
 * Stores the overlapping fields of a definition and copies definition lists. sub_ and deviation_
 * are 8-byte buffers, and each accessor reads or writes a fixed offset in one of them. The two
 * readings of the same bytes therefore overwrite each other. The cycle mode is routed to the
 * definition's kind. TQVIndicators owns every entry through unique_ptr and copies deeply.
 */
#include "chart/qvindicator.h"

#include <array>
#include <cstring>

#include "chart/indicatorkinds.h"

namespace {

// memcpy reads a value of any type out of the raw bytes without type-punning. The offset plus
// sizeof(T) must stay within 8.
template <typename T>
T Read(const std::array<std::byte, 8>& storage, std::size_t offset) {
    T value;
    std::memcpy(&value, storage.data() + offset, sizeof value);
    return value;
}

template <typename T>
void Write(std::array<std::byte, 8>& storage, std::size_t offset, T value) {
    std::memcpy(storage.data() + offset, &value, sizeof value);
}

}  // namespace

TQVColor TQVIndicator::SubColor() const {
    return Read<TQVColor>(sub_, 0);
}

void TQVIndicator::SetSubColor(TQVColor color) {
    Write(sub_, 0, color);
}

std::int32_t TQVIndicator::SubWidth() const {
    return Read<std::int32_t>(sub_, 4);
}

void TQVIndicator::SetSubWidth(std::int32_t width) {
    Write(sub_, 4, width);
}

// Uses all 8 bytes of sub_, so setting it replaces SubColor and SubWidth, and the other way round.
double TQVIndicator::Constant() const {
    return Read<double>(sub_, 0);
}

void TQVIndicator::SetConstant(double constant) {
    Write(sub_, 0, constant);
}

double TQVIndicator::Deviation() const {
    return Read<double>(deviation_, 0);
}

void TQVIndicator::SetDeviation(double deviation) {
    Write(deviation_, 0, deviation);
}

// Bytes 0 to 3 of deviation_, which overlap the low half of Deviation's double.
std::int32_t TQVIndicator::HistWidth() const {
    return Read<std::int32_t>(deviation_, 0);
}

void TQVIndicator::SetHistWidth(std::int32_t width) {
    Write(deviation_, 0, width);
}

std::uint8_t TQVIndicator::Cycles() const {
    // A kind that does not keep a cycle mode yields no value, which reads as 0.
    return TQVIndicatorKinds::Of(Function).Cycles(*this).value_or(0);
}

void TQVIndicator::SetCycles(std::uint8_t mode) {
    TQVIndicatorKinds::Of(Function).SetCycles(*this, mode);
}

TQVIndicators::TQVIndicators(const TQVIndicators& other) {
    *this = other;
}

// The copies are built into a local vector first, so the list is replaced only once every entry
// has been copied.
TQVIndicators& TQVIndicators::operator=(const TQVIndicators& other) {
    if (this != &other) {
        std::vector<std::unique_ptr<TQVIndicator>> copies;
        copies.reserve(other.items_.size());
        for (const auto& item : other.items_) {
            copies.push_back(std::make_unique<TQVIndicator>(*item));
        }
        items_ = std::move(copies);
    }
    return *this;
}

// The entry lives on the heap, so the returned reference stays valid as the vector grows, until
// Clear runs.
TQVIndicator& TQVIndicators::Add() {
    items_.push_back(std::make_unique<TQVIndicator>());
    return *items_.back();
}
