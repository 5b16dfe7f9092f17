// The price-file reader on arbitrary files, through its public interface only: a file is read
// whole, every interval it offers is built from its bars, and the same file written in up to
// three pieces, refreshed after each, ends with the bars of the whole reading.
//
// The first two bytes of an input say where the pieces end (in 255ths of the text); the rest is
// the file.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "data/textfile/pricefile.h"
#include "fuzzfile.h"

namespace {

bool SameBars(const std::vector<PriceBar>& a, const std::vector<PriceBar>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(PriceBar)) == 0);
}

// Oldest first, one bar per date-time.
void ExpectInOrder(const std::vector<PriceBar>& bars) {
    for (size_t i = 1; i < bars.size(); ++i) {
        if (!(bars[i - 1].DateTime < bars[i].DateTime)) {
            __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const QByteArray text = FuzzBytes(data + 2, size - 2);
    size_t cuts[2] = {text.size() * size_t{data[0]} / 255, text.size() * size_t{data[1]} / 255};
    std::sort(std::begin(cuts), std::end(cuts));

    TQVPriceFile whole(WriteFuzzFile(QStringLiteral("whole.csv"), text));
    const bool readable = whole.Load();
    ExpectInOrder(whole.Bars());
    for (int interval = 0; interval < kIntervalCount; ++interval) {
        if (whole.Intervals().test(interval)) {
            ExpectInOrder(
                BuildBars(whole.Bars(), whole.Spacing(), static_cast<TQVInterval>(interval)));
        }
    }

    const QString path = WriteFuzzFile(QStringLiteral("growing.csv"), text.left(cuts[0]));
    TQVPriceFile growing(path);
    growing.Load();
    WriteFuzzFile(QStringLiteral("growing.csv"), text.mid(cuts[0], cuts[1] - cuts[0]), true);
    growing.Refresh();
    WriteFuzzFile(QStringLiteral("growing.csv"), text.mid(cuts[1]), true);
    growing.Refresh();
    ExpectInOrder(growing.Bars());
    // A file that could not be read whole may have been readable in part: its earlier bars
    // stand. One that can be read ends as the whole reading.
    if (readable && (!growing.Problem().isEmpty() || !SameBars(growing.Bars(), whole.Bars()) ||
                     growing.Spacing().kind != whole.Spacing().kind ||
                     growing.Spacing().minutes != whole.Spacing().minutes)) {
        __builtin_trap();
    }
    return 0;
}
