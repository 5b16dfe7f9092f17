// The workspace file on arbitrary files: read, write, read again gives the same workspace.

#include <cstddef>
#include <cstdint>

#include "fuzzfile.h"
#include "mainwindow/workspacefile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QString error;
    const std::optional<TQVStoredWorkspace> read = WorkspaceFile::Read(
        WriteFuzzFile(QStringLiteral("workspace.xml"), FuzzBytes(data, size)), &error);
    if (!read) {
        if (error.isEmpty()) {
            __builtin_trap();  // every refusal says why
        }
        return 0;
    }
    const QByteArray written = WorkspaceFile::Serialize(*read);
    const std::optional<TQVStoredWorkspace> again = WorkspaceFile::Parse(written, &error);
    if (!again || WorkspaceFile::Serialize(*again) != written) {
        __builtin_trap();  // what the program writes, it reads back the same
    }
    return 0;
}
