// The properties of every counted record file (a header with a count, then fixed records):
// the reader keeps within the file, and what it read writes and reads back the same.
#pragma once

#include <string>
#include <vector>

#include "fuzz_support.h"
#include "quotes/database/quote_types.h"

namespace kqfuzz {

template <typename Record>
std::string encoded(const std::vector<Record>& records) {
    std::string bytes(records.size() * Record::size, '\0');
    for (size_t i = 0; i < records.size(); ++i)
        records[i].encode(reinterpret_cast<uint8_t*>(bytes.data()) + i * Record::size);
    return bytes;
}

// `read(path, file)` gives a ReadResult, `write(path, file)` a bool, `records(file)` the vector.
template <typename File, typename Read, typename Write, typename Records>
void checkCountedFile(std::string_view bytes, size_t headerSize, Read read, Write write, Records records) {
    using Record = typename std::decay_t<decltype(records(std::declval<File&>()))>::value_type;
    const char* path = "\\kq_daten\\datei.dat";
    const char* copyPath = "\\kq_daten\\kopie.dat";
    removeDriveContents();
    putHostFile("kq_daten/datei.dat", bytes);
    File file;
    ReadResult result = read(path, file);
    KQ_FUZZ_CHECK(result != ReadResult::notOpened);
    size_t n = records(file).size();
    KQ_FUZZ_CHECK(n == 0 || headerSize + n * Record::size <= bytes.size());
    KQ_FUZZ_CHECK(write(copyPath, file));
    KQ_FUZZ_CHECK(hostFileBytes("kq_daten/kopie.dat").size() == headerSize + n * Record::size);
    File again;
    KQ_FUZZ_CHECK(read(copyPath, again) == ReadResult::ok);
    KQ_FUZZ_CHECK(encoded(records(again)) == encoded(records(file)));
}

}  // namespace kqfuzz
