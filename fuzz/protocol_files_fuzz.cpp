// The protocol files of a transfer on any bytes (the first byte chooses which): winners and
// losers, missing securities, new names. Bounded read, read -> write -> read equal.
#include "quotes/database/change_file.h"
#include "quotes/database/missing_file.h"
#include "quotes/database/new_names_file.h"
#include "record_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kqfuzz;
    if (size == 0) return 0;
    std::string_view bytes = bytesOf(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        checkCountedFile<ChangeFile>(
            bytes, ChangeFile::headerSize, readChangeFile, writeChangeFile,
            [](ChangeFile & f) -> auto& { return f.records; });
        break;
    case 1:
        checkCountedFile<MissingFile>(
            bytes, MissingFile::headerSize, readMissingFile, writeMissingFile,
            [](MissingFile & f) -> auto& { return f.records; });
        break;
    default:
        checkCountedFile<NewNamesFile>(
            bytes, NewNamesFile::headerSize, readNewNamesFile, writeNewNamesFile,
            [](NewNamesFile & f) -> auto& { return f.records; });
    }
    return 0;
}
