#include "data_file_replace.h"

namespace {

// Puts the previous data file back after a rewrite that went wrong half way: the incomplete
// new file would otherwise become the next rewrite's backup, and the good data would be lost.
void restore(const char* dataPath, const char* backupPath) {
    dos::unlink(dataPath);
    dos::rename(backupPath, dataPath);
}

}  // namespace

ReplaceResult replaceDataFile(const char* dataPath, const char* backupPath, const DataFileChange& change,
                              const ReplaceHooks& hooks) {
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
    if (!ok) {
        restore(dataPath, backupPath);
        return ReplaceResult::failed;
    }
    return ReplaceResult::ok;
}
