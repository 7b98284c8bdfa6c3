// Settling the transfer protocol of an exchange: a new name becomes a security of the data
// file, a missing security is deleted, or a missing security is renamed to a new name (the
// same security quoted under another name). Each action changes the data file completely or
// not at all; the protocol tables shrink by the settled entry.
#pragma once

#include <vector>

#include "data_file_replace.h"
#include "missing_file.h"
#include "new_names_file.h"

// Adds the new name as a security, through the backup as every rewrite of a data file: the
// number comes from the free-number table, the entry goes into the security table in name
// order, among equal names in market code order (11 stars as its text, the transfer date as
// its dates, the day's price as its highest and lowest), its row into the matrix in number order with 0 for every date but the last,
// which holds the day's price. `refused` is set (and nothing touched) when the exchange has
// no security number left. A security of the record's name and market code already there
// (added before a crash cut off the settling of its entry) is not added again: the result is
// ok and nothing is touched.
ReplaceResult addSecurity(const char* dataPath, const char* backupPath, const NewNameRecord& record,
                          PackedDate transferDate, const ReplaceHooks& hooks, bool* refused = nullptr);

// Deletes the security with the record's name and market code, through the backup: its entry
// and its row go, its number is released for reuse. A record whose entry the data file no
// longer has (deleted, or renamed since) leaves its rows as they are and releases nothing. A
// record whose entry holds another number than the record's (a protocol older than the data
// file) is refused: `refused` is set, the result is ok and nothing is touched.
ReplaceResult deleteSecurity(const char* dataPath, const char* backupPath, const MissingRecord& record,
                             const ReplaceHooks& hooks, bool* refused = nullptr);

// The number of the data file's security of the record's name and market code, or -1 when it
// has none (or cannot be read).
int numberHeldBy(const char* dataPath, const MissingRecord& record);

// What renameSecurity did, for the depot positions that follow the security.
struct RenamedSecurity {
    char marketCode[5] = {};  // the market code the renamed entries now have
    int16_t number = 0;       // the missing record's security number
};

// Renames, through the backup as every rewrite of a data file, every security named as the
// missing record (in any market) to the new name with the new name's market code; the new
// price becomes the price of the last date of the missing record's row, and the highest or
// lowest price (with the transfer date) when it reaches or passes them. The security table is
// sorted by name (and market code) again. A record whose name the data file no longer has
// renames nothing and still sets the row's last price, when that row is the renamed security's.
// Refused as deleteSecurity is, and also when the record's name is gone and its number belongs
// to a security of another name than the new one.
ReplaceResult renameSecurity(const char* dataPath, const char* backupPath, const MissingRecord& missing,
                             const NewNameRecord& fresh, PackedDate transferDate, const ReplaceHooks& hooks,
                             RenamedSecurity* renamed = nullptr, bool* refused = nullptr);

// Drops the first record named `name` (nameOrder) from a protocol table, keeping the order of
// the others; false when there is none.
bool removeSettled(std::vector<NewNameRecord>& records, const char* name);
bool removeSettled(std::vector<MissingRecord>& records, const char* name);
