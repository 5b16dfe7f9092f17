// Field scanning and price messages of the line feed on arbitrary lines.

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "data/sharenet/snprotocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const int n = static_cast<int>(data[0] % 32) - 2;
    const QString line = QString::fromUtf8(reinterpret_cast<const char*>(data) + 1,
                                           static_cast<qsizetype>(size - 1));
    const QString field = FieldOf(line, n);
    if (field.size() > line.size()) {
        __builtin_trap();
    }
    FeedSymbol(FieldOf(line, 2), FieldOf(line, 3));
    // Half a minute before South African midnight: stamps date either side of it.
    PriceMessageFromLine(line, QDateTime(QDate(2012, 1, 31), QTime(23, 59, 30)));
    return 0;
}
