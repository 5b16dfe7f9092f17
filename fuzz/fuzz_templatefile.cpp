// The chart template loader on arbitrary files: a file loads or is refused with its reason, and
// what a loaded template writes loads again to the same text.

#include <cstddef>
#include <cstdint>

#include "chart/qvtemplate.h"
#include "fuzzfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TQVTemplate loaded(FuzzFolder());
    try {
        loaded.LoadTemplate(WriteFuzzFile(QStringLiteral("Fuzz.xml"), FuzzBytes(data, size)));
    } catch (const TQVTemplateError&) {
        return 0;
    }
    const QByteArray written = loaded.TemplateText(QStringLiteral("Fuzz"));
    TQVTemplate again(FuzzFolder());
    try {
        again.LoadTemplate(WriteFuzzFile(QStringLiteral("Again.xml"), written));
    } catch (const TQVTemplateError&) {
        __builtin_trap();  // what the program writes, it reads
    }
    if (again.TemplateText(QStringLiteral("Fuzz")) != written) {
        __builtin_trap();
    }
    return 0;
}
