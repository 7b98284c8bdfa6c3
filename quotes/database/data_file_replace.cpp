#include "data_file_replace.h"

#include <string>
#include <vector>

namespace {

// The bytes of `from` as a new file `to`, committed to the disk together with its folder.
bool copyFile(const char* from, const char* to) {
    kq::bytes::File in(from, "rb");
    if (!in) return false;
    kq::bytes::File out(to, "wb");
    if (!out) return false;
    std::vector<uint8_t> block(DataFileWriter::blockSize);
    long long left = in.length();
    bool ok = left >= 0;
    while (ok && left > 0) {
        const size_t n = size_t(std::min<long long>(left, (long long)block.size()));
        ok = in.read(block.data(), n) && out.write(block.data(), n);
        left -= (long long)n;
    }
    ok = out.close() && ok;
    return ok && dos::commitdir(to) == 0;
}

}  // namespace

bool renameBackupBack(const char* dataPath, const char* backupPath) {
    if (dos::access(dataPath, 0) == 0 && dos::unlink(dataPath) != 0) return false;
    return dos::rename(backupPath, dataPath) == 0 && dos::commitdir(dataPath) == 0;
}

bool restoreFromBackup(const char* dataPath, const char* backupPath) {
    if (checkDataFile(backupPath) != ReadResult::ok) return false;
    // The copy goes beside the data file first, so that a failed copy leaves everything as
    // it was; the backup is never touched.
    std::string temporary(dataPath);
    temporary.replace(temporary.size() - 3, 3, "$$$");
    if (dos::access(temporary.c_str(), 0) == 0) dos::unlink(temporary.c_str());
    if (!copyFile(backupPath, temporary.c_str()) || checkDataFile(temporary.c_str()) != ReadResult::ok) {
        dos::unlink(temporary.c_str());
        return false;
    }
    if (dos::access(dataPath, 0) == 0 && dos::unlink(dataPath) != 0) {
        dos::unlink(temporary.c_str());
        return false;
    }
    return dos::rename(temporary.c_str(), dataPath) == 0 && dos::commitdir(dataPath) == 0;
}

namespace {

// The folder of a file by its DOS path ("\\kq_daten\\muenchen" for its data file).
std::string folderOf(const char* path) {
    const std::string text = path;
    const size_t slash = text.find_last_of("\\/");
    return slash == std::string::npos ? "." : text.substr(0, slash == 0 ? 1 : slash);
}

ReplaceResult replaceLocked(const char* dataPath, const char* backupPath, const DataFileChange& change,
                            const ReplaceHooks& hooks) {
    // The backup is the only complete copy while the data file is not whole: it stays.
    if (checkDataFile(dataPath) != ReadResult::ok) return ReplaceResult::dataNotWhole;
    if (dos::access(backupPath, 0) == 0 && dos::unlink(backupPath) != 0) {
        if (!hooks.backupNotDeleted || !hooks.backupNotDeleted()) return ReplaceResult::backupNotDeleted;
    }
    if (hooks.beforeRename) hooks.beforeRename();
    if (dos::rename(dataPath, backupPath) != 0) return ReplaceResult::notRenamed;
    if (hooks.afterRename) hooks.afterRename();

    DataFileReader backup;
    ReadResult opened = backup.open(backupPath);
    if (opened == ReadResult::notOpened) return ReplaceResult::backupNotOpened;
    DataFileWriter writer;
    if (!writer.create(dataPath)) return ReplaceResult::notCreated;

    // A backup shorter than its header says cannot be copied faithfully; rather keep it whole.
    bool ok = opened == ReadResult::ok;
    int oldRows = backup.rowCount();
    if (ok) {
        DataTables tables = backup.takeTables();
        if (change.tables) change.tables(tables);
        ok = writer.writeTables(tables);
        // The file holds them now; only rows are in memory from here on.
        tables = DataTables{};
    }
    RowOutput out(writer);
    std::vector<Price> prices;
    for (int r = 0; ok && r < oldRows; ++r) {
        ok = backup.readRow(r, prices);
        if (!ok) break;
        ok = change.row ? change.row(r, prices, out) : out.write(prices);
    }
    if (ok && change.end) ok = change.end(out);
    backup.close();
    ok = writer.finish() && ok;
    // The rename and the new file are on the disk only once their folder is.
    ok = ok && dos::commitdir(dataPath) == 0;
    if (!ok) {
        // The incomplete new file would otherwise become the next rewrite's backup.
        return renameBackupBack(dataPath, backupPath) ? ReplaceResult::failed : ReplaceResult::notRestored;
    }
    return ReplaceResult::ok;
}

}  // namespace

ReplaceResult replaceDataFile(const char* dataPath, const char* backupPath, const DataFileChange& change,
                              const ReplaceHooks& hooks) {
    const int lock = dos::lockdir(folderOf(dataPath).c_str());
    if (lock == dos::lockBusy) return ReplaceResult::busy;
    const ReplaceResult result = replaceLocked(dataPath, backupPath, change, hooks);
    dos::unlockdir(lock);
    return result;
}
