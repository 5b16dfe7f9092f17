// The history file reader and the conversion of its records into bars, on arbitrary files.

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/sharenet/snhistorycsv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TQVHistoryCsv reader;
    reader.OpenText(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    for (const bool convert : {false, true}) {
        std::vector<PriceBar> bars;
        for (bool more = reader.First(); more; more = reader.Next()) {
            PriceBar bar;
            QString error;
            bool numberError = false;
            if (HistoryRecordToBar(reader, convert, bar, error, numberError)) {
                bars.push_back(bar);
            } else if (error.isEmpty()) {
                __builtin_trap();  // every refusal says why
            }
        }
        JoinCalendarBars(bars, u'W');
        JoinCalendarBars(bars, u'M');
    }
    return 0;
}
