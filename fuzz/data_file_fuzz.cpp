// The data file: the bounded reader, the in-place update and the replacement through the
// backup, on any bytes as the data file.
//
// Properties: every read stays within the file; what was read writes and reads back the same;
// an in-place price change touches its four bytes only; a replacement, whichever step fails
// (the first input byte chooses the fault), leaves the new file complete or the previous one
// byte for byte in the data file (or, where the result says so, in the backup).
#include <algorithm>

#include "fuzz_support.h"
#include "platform/faults.h"
#include "quotes/database/data_file.h"
#include "quotes/database/data_file_replace.h"

namespace {

using namespace kqfuzz;
using platform::faults::Operation;

constexpr const char* dataPath = "\\kq_daten\\muenchen\\mn_daten.qxs";
constexpr const char* backupPath = "\\kq_daten\\muenchen\\mn_daten.baq";
constexpr const char* copyPath = "\\kq_daten\\muenchen\\kopie.qxs";
const std::string dataHost = "kq_daten/muenchen/mn_daten.qxs";
const std::string backupHost = "kq_daten/muenchen/mn_daten.baq";
const std::string copyHost = "kq_daten/muenchen/kopie.qxs";

void checkBoundedRead(const std::string& bytes) {
    DataFileReader reader;
    ReadResult result = reader.open(dataPath);
    KQ_FUZZ_CHECK(result != ReadResult::notOpened);
    const DataTables& t = reader.tables();
    long long length = (long long)bytes.size();
    KQ_FUZZ_CHECK(reader.matrixOffset() <= std::max<long long>(length, dataHeaderSize));
    KQ_FUZZ_CHECK(reader.matrixOffset() + (long long)reader.rowCount() * reader.dateCount() * (long long)priceSize <=
                      length ||
                  reader.rowCount() == 0);
    KQ_FUZZ_CHECK(t.securities.size() * securityEntrySize + t.markets.size() * marketEntrySize <= bytes.size());
    KQ_FUZZ_CHECK(reader.rowCount() <= int(t.securities.size()));
    std::vector<Price> row;
    for (int r = 0; r < reader.rowCount(); ++r) {
        KQ_FUZZ_CHECK(reader.readRow(r, row));
        KQ_FUZZ_CHECK(int(row.size()) == reader.dateCount());
    }
    KQ_FUZZ_CHECK(!reader.readRow(reader.rowCount(), row));
    if (result == ReadResult::ok) KQ_FUZZ_CHECK(t.fileLength() <= length);
    reader.close();
}

// Read, write, read: the second writing is the first byte for byte.
void checkRoundTrip(const DataFile& file) {
    if (!file.tables.consistent() || file.rows.size() != file.tables.securities.size()) return;
    KQ_FUZZ_CHECK(writeDataFile(copyPath, file));
    std::string first = hostFileBytes(copyHost);
    KQ_FUZZ_CHECK((long long)first.size() == file.tables.fileLength());
    DataFile again;
    KQ_FUZZ_CHECK(readDataFile(copyPath, again) == ReadResult::ok);
    KQ_FUZZ_CHECK(again.rows == file.rows);
    KQ_FUZZ_CHECK(again.tables.dates == file.tables.dates && again.tables.rowNumbers == file.tables.rowNumbers &&
                  again.tables.freeNumbers == file.tables.freeNumbers && again.tables.reserved == file.tables.reserved);
    KQ_FUZZ_CHECK(writeDataFile(copyPath, again));
    KQ_FUZZ_CHECK(hostFileBytes(copyHost) == first);
}

void checkInPlaceUpdate(const std::string& bytes, const DataFile& file) {
    if (file.rows.empty() || file.tables.dates.empty()) return;
    DataFileReader reader;
    KQ_FUZZ_CHECK(reader.open(dataPath, true) == ReadResult::ok);
    Price changed = ~file.rows[0][0];
    KQ_FUZZ_CHECK(reader.writePrice(0, 0, changed));
    KQ_FUZZ_CHECK(reader.close());
    std::string after = hostFileBytes(dataHost);
    KQ_FUZZ_CHECK(after.size() == bytes.size());
    long long at = file.tables.matrixOffset();
    for (size_t i = 0; i < bytes.size(); ++i)
        if ((long long)i < at || (long long)i >= at + 4) KQ_FUZZ_CHECK(after[i] == bytes[i]);
    DataFileReader check;
    Price read = 0;
    KQ_FUZZ_CHECK(check.open(dataPath) == ReadResult::ok && check.readPrice(0, 0, read) && read == changed);
    check.close();
    putHostFile(dataHost, bytes);
}

// One new date at the end, every row one price longer: what a transfer does to the file.
void checkReplacement(const std::string& bytes, uint8_t selector) {
    const Operation operations[] = {Operation::openRead, Operation::openWrite, Operation::create, Operation::read,
                                    Operation::write,    Operation::rename,    Operation::unlink};
    int choice = selector % 8;
    if (choice < 7) {
        const char* paths[] = {dataPath, backupPath, ""};
        platform::faults::failNext(operations[choice], paths[selector / 8 % 3], 1 + selector / 24 % 4);
    }
    DataFileChange change;
    PackedDate newDate = 0;
    change.tables = [&](DataTables& t) {
        newDate = t.dates.empty() ? packDate(1996, 5, 15) : t.dates.back() + 1;
        t.dates.push_back(newDate);
    };
    change.row = [](int row, std::vector<Price>& prices, RowOutput& out) {
        prices.push_back(row + 1);
        return out.write(prices);
    };
    ReplaceResult result = replaceDataFile(dataPath, backupPath, change);
    platform::faults::reset();
    switch (result) {
    case ReplaceResult::ok: {
        KQ_FUZZ_CHECK(hostFileBytes(backupHost) == bytes);
        DataFile now;
        KQ_FUZZ_CHECK(readDataFile(dataPath, now) == ReadResult::ok);
        KQ_FUZZ_CHECK(!now.tables.dates.empty() && now.tables.dates.back() == newDate);
        for (size_t r = 0; r < now.rows.size(); ++r) KQ_FUZZ_CHECK(now.rows[r].back() == Price(r + 1));
        break;
    }
    case ReplaceResult::backupNotOpened:
    case ReplaceResult::notCreated:
    case ReplaceResult::notRestored: KQ_FUZZ_CHECK(hostFileBytes(backupHost) == bytes); break;
    default: KQ_FUZZ_CHECK(hostFileExists(dataHost) && hostFileBytes(dataHost) == bytes);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(bytesOf(data, size));
    removeDriveContents();
    putHostFile(dataHost, bytes);
    checkBoundedRead(bytes);
    DataFile file;
    bool complete = readDataFile(dataPath, file) == ReadResult::ok;
    checkRoundTrip(file);
    if (complete && file.tables.consistent()) checkInPlaceUpdate(bytes, file);
    checkReplacement(bytes, size ? data[0] : 0);
    return 0;
}
