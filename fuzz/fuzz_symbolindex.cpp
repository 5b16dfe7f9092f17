// The symbol index reader on arbitrary files: an index is read, or refused with its reason.

#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "data/interfacedata.h"
#include "fuzzfile.h"

namespace {

// The base's index reading, reached through the smallest possible interface.
class IndexReader : public TQVInterfaceData {
  public:
    IndexReader() : TQVInterfaceData(TQVFeedTraits{qvdsSNFeed, {}, {}}, nullptr) {}
    void Read(const QString& path) { LoadIndexFile(path); }
    void AttachDataSource(int, TQVBarListener*) override {}
    bool IsEntitled() const override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    IndexReader index;
    try {
        index.Read(WriteFuzzFile(QStringLiteral("SNIndex.xml"), FuzzBytes(data, size)));
    } catch (const std::runtime_error& refused) {
        if (index.IndexLoading() || !index.IndexEntries().empty() || !*refused.what()) {
            __builtin_trap();  // a refused index is empty, not loading, and says why
        }
    }
    return 0;
}
