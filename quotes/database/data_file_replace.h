// Replacing a data file by a changed copy, keeping the previous one as backup _daten.baq.
//
// Order of steps, so that at every moment the data file or its backup holds the complete
// previous state:
//   0. check that the data file is whole (its length is what its header says); a data file
//      cut short by an earlier save that was interrupted leaves everything as it is, since
//      the backup is then the only complete copy;
//   1. delete an existing backup (a caller may go on when that fails: the rename then fails);
//   2. rename the data file to the backup name;
//   3. open the backup, create the new data file, write the changed tables and then the rows
//      one by one, each read from the backup and changed on its way; the new file and then its
//      folder are committed to the disk before the rewrite counts as done.
// Only two rows are ever in memory, whatever the size of the matrix.
//
// The backup is the data file byte for byte; it has no format of its own.
#pragma once

#include <functional>
#include <vector>

#include "data_file.h"

// What a writer of the quote database is told while another program writes it.
constexpr const char* quoteDatabaseBusyText = "Die Kursdatenbank wird gerade\nvon einem anderen Programm\ngeschrieben.";

enum class ReplaceResult {
    ok,
    busy,              // another program writes the exchange's folder (dos::lockdir); nothing was touched
    dataNotWhole,      // the data file is missing or not whole; nothing was touched
    backupNotDeleted,  // the old backup stayed; nothing else was touched
    notRenamed,        // the data file could not be renamed; it is unchanged
    backupNotOpened,   // after the rename: the previous data is only in the backup
    notCreated,        // after the rename: the new data file could not be created
    failed,            // reading the backup or writing the new file failed half way, or the
                       // change made the tables disagree; the incomplete file was removed
                       // and the backup renamed back, so the data file is as it was
    notRestored,       // as failed, but the backup could not be renamed back: the previous
                       // data is only in the backup
};

// Where new rows go; a row must have as many prices as the new tables have dates.
class RowOutput {
public:
    explicit RowOutput(DataFileWriter& writer) : writer_(writer) {}
    bool write(const std::vector<Price>& prices) { return writer_.writeRow(prices); }
    bool write(const Price* prices, size_t count) { return writer_.writeRow(prices, count); }

private:
    DataFileWriter& writer_;
};

struct DataFileChange {
    // Changes the backup's tables into those of the new file (new date, new or removed
    // securities). Empty: the tables stay.
    std::function<void(DataTables&)> tables;
    // Called for every row of the backup in order with its prices (which it may change) and
    // writes what takes its place: nothing, the row, or more rows. Empty: the row is copied.
    // Returning false stops the rewrite as failed.
    std::function<bool(int row, std::vector<Price>& prices, RowOutput& out)> row;
    // Called once after the last row, for rows that go at the end. Optional.
    std::function<bool(RowOutput& out)> end;
};

struct ReplaceHooks {
    // Step 1 failed: true goes on with the rename (which will then fail), false stops.
    // Empty: stop.
    std::function<bool()> backupNotDeleted;
    // Around the rename (the acquisition lets the windows repaint there). Optional.
    std::function<void()> beforeRename;
    std::function<void()> afterRename;
};

// dataPath and backupPath as built by exchangePaths(). The exchange's folder is locked
// against other programs (dos::lockdir) for the whole replacement.
ReplaceResult replaceDataFile(const char* dataPath, const char* backupPath, const DataFileChange& change,
                              const ReplaceHooks& hooks = {});

// After a failed rewrite: removes what is under the data file's name and renames the backup
// back to it. False when either step failed; the previous data is then in the backup.
bool renameBackupBack(const char* dataPath, const char* backupPath);

// A data file found missing or not whole: a whole backup is copied back under the data
// file's name (the backup stays as it is). False when the backup is not whole or the copy
// failed; the files are then as they were, apart from a missing data file staying missing.
bool restoreFromBackup(const char* dataPath, const char* backupPath);
