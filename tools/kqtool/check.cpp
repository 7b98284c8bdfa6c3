/*
 * Walks the quote database and the depots and collects broken rules as findings, going on after a
 * problem where it can. The exchange table is read first because it names the exchanges to visit;
 * if it cannot be read, that is the sole finding. Each exchange then leaves the security numbers
 * of its data file under its prefix, and the depots come afterwards because their positions are
 * looked up in those numbers. With `settle` set, interrupted work is settled before the files
 * concerned are checked, so the findings describe what remains.
 */
#include "check.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "depot/depot_files.h"
#include "quotes/database/archive_files.h"
#include "quotes/database/change_file.h"
#include "quotes/database/data_file.h"
#include "quotes/database/data_file_replace.h"
#include "quotes/database/exchange_table.h"
#include "quotes/database/last_day_file.h"
#include "quotes/database/missing_file.h"
#include "quotes/database/new_names_file.h"
#include "records/calendar.h"
#include "text/text.h"
#include "win/dos.h"

namespace kqtool {

namespace {

constexpr const char* depotFolder = "\\kq_daten\\depot\\";

// One object is handed by reference through the whole walk, so findings stay in the order they
// were made.
class Report {
public:
    void add(const std::string& file, const std::string& problem) { findings.push_back({file, problem}); }
    std::vector<Finding> findings;
};

// Takes long long so that 16-bit security numbers, packed dates and row positions all go through
// it.
std::string number(long long n) { return std::to_string(n); }

std::string nameOf(const SecurityEntry& s) {
    // strnlen bounds the read by the field, since a name may fill it without a closing zero.
    // Padding blanks are dropped, giving for example "BASF" (MN, #7).
    std::string name(s.name, strnlen(s.name, sizeof s.name));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return "\"" + name + "\" (" + std::string(s.marketCode, strnlen(s.marketCode, sizeof s.marketCode)) + ", #" +
           number(s.number) + ")";
}

// Mode 0 asks only whether the path exists, not whether it can be written.
bool exists(const std::string& path) { return dos::access(path.c_str(), 0) == 0; }

// The names of the files in `folder` (with its closing backslash) matching `pattern`.
std::vector<std::string> filesIn(const std::string& folder, const char* pattern = "*.*") {
    std::vector<std::string> names;
    dos::ffblk block;
    // Both calls return 0 as long as there is a match, so a folder without one gives an empty
    // list. Attribute 0 asks for ordinary files and leaves out subfolders.
    for (int found = dos::findfirst((folder + pattern).c_str(), &block, 0); found == 0; found = dos::findnext(&block))
        names.push_back(block.ff_name);
    return names;
}

// What a name left beside its file says: a replace's "$" or "~" name, a join's work file.
const char* leftoverKind(const std::string& name) {
    // The mark is the first character behind the last dot, as in ERSTES.~XD. A name that ends with
    // its dot has no such character and is passed over.
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot + 1 < name.size() && (name[dot + 1] == '$' || name[dot + 1] == '~'))
        return "left beside its file by a cut-off replace, export or installation";
    // "_TEMP.ARH" has nine characters, and the size test keeps the subtraction from wrapping on
    // shorter names. MN_TEMP.ARH has eleven, so the comparison starts at character 2.
    if (name.size() > 8 && nameOrder(name.c_str() + name.size() - 9, "_TEMP.ARH") == 0)
        return "the work file of a cut-off join of the yearly archives";
    return nullptr;
}

void checkLeftovers(const std::string& folder, Report& report) {
    for (const std::string& name : filesIn(folder))
        if (const char* kind = leftoverKind(name)) report.add(folder + name, kind);
}

// The tables of a data file or an archive (the same layout). The numbers of its securities.
std::set<int16_t> checkTables(const std::string& path, const DataTables& t, Report& report) {
    std::set<int16_t> numbers;
    // Written as i + 1 < size() because size() - 1 would wrap on an empty table.
    for (size_t i = 0; i + 1 < t.securities.size(); ++i) {
        const SecurityEntry &a = t.securities[i], &b = t.securities[i + 1];
        // The same name may occur more than once if the market codes ascend; two entries equal in
        // both name and code are reported too.
        const int byName = nameOrder(a.name, b.name);
        if (byName > 0 || (byName == 0 && nameOrder(a.marketCode, b.marketCode) >= 0))
            report.add(path, "securities not in name order: " + nameOf(a) + " before " + nameOf(b));
    }
    for (const SecurityEntry& s : t.securities)
        if (!numbers.insert(s.number).second) report.add(path, "security number " + number(s.number) + " used twice");
    for (size_t r = 0; r + 1 < t.rowNumbers.size(); ++r)
        if (t.rowNumbers[r] >= t.rowNumbers[r + 1])
            report.add(path, "row numbers not ascending at row " + number(long(r) + 1));
    // Securities and rows are matched in both directions: a security without a row and a row
    // without a security are different findings.
    const std::set<int16_t> rows(t.rowNumbers.begin(), t.rowNumbers.end());
    for (const SecurityEntry& s : t.securities)
        if (!rows.count(s.number)) report.add(path, "security " + nameOf(s) + " has no row");
    for (int16_t row : rows)
        if (!numbers.count(row)) report.add(path, "the row of number " + number(row) + " belongs to no security");
    if (!t.freeNumbers.empty()) {
        // Entry 0 is the next number to give out and the others are released ones. With {12, 5}
        // all numbers in use must lie below 12, and 5 must not be in use.
        const int16_t next = t.freeNumbers[0];
        for (int16_t n : numbers)
            if (n >= next)
                report.add(path, "number " + number(n) + " is used but not below the next new number " + number(next));
        for (size_t i = 1; i < t.freeNumbers.size(); ++i) {
            const int16_t n = t.freeNumbers[i];
            if (numbers.count(n)) report.add(path, "number " + number(n) + " is both used and free");
            if (n >= next) report.add(path, "released number " + number(n) + " not below the next new number");
        }
    }
    // Each date must exist in the calendar and be later than the one before, so a repeated date is
    // reported as well. Columns are counted from 1 in the messages.
    for (size_t k = 0; k < t.dates.size(); ++k) {
        const PackedDate d = t.dates[k];
        if (!calendar::isValidDate(dateYear(d), dateMonth(d), dateDay(d)))
            report.add(path, "date " + number(d) + " in column " + number(long(k) + 1) + " is no date");
        if (k > 0 && d <= t.dates[k - 1])
            report.add(path, "dates not ascending: " + number(t.dates[k - 1]) + " before " + number(d));
    }
    return numbers;
}

// Checks the length and the tables of a file in the data file's layout, and gives the numbers of
// its securities; false when it cannot be read whole.
bool checkDataLayout(const std::string& path, std::set<int16_t>& numbers, Report& report) {
    // The length comes first, so that the tables are not examined in a file whose header counts do
    // not fit. On failure `numbers` stays as the caller gave it.
    if (checkDataFile(path.c_str()) != ReadResult::ok) {
        report.add(path, "length does not fit its header's counts (cut short or damaged)");
        return false;
    }
    DataFileReader reader;
    if (reader.open(path.c_str()) != ReadResult::ok) {
        report.add(path, "cannot be read whole");
        return false;
    }
    numbers = checkTables(path, reader.tables(), report);
    return true;
}

// For files that are checked only for being readable whole. They may be absent without a finding.
// File cannot be deduced from the arguments, so each call names it.
template <class File, class Reader>
void checkWhole(const std::string& path, Reader read, Report& report) {
    if (!exists(path)) return;
    File file;
    if (read(path.c_str(), file) != ReadResult::ok) report.add(path, "length does not fit its header's count");
}

void checkLastDay(const std::string& path, const std::set<int16_t>& numbers, bool haveNumbers, Report& report) {
    if (!exists(path)) return;
    LastDayTable table;
    if (readLastDayFile(path.c_str(), table) != ReadResult::ok)
        report.add(path, "length does not fit its header's count");
    // `haveNumbers` tells a data file that could not be read from one without securities; without
    // it each entry would be reported just because the data file is damaged. Equal neighbouring
    // numbers break the ascending order too.
    for (size_t i = 0; i < table.entries.size(); ++i) {
        const int16_t n = table.entries[i].number;
        if (i > 0 && n <= table.entries[i - 1].number) report.add(path, "entries not ascending at number " + number(n));
        if (haveNumbers && !numbers.count(n)) report.add(path, "entry of number " + number(n) + " has no security");
    }
}

void settleExchange(const ExchangePaths& paths, const char* prefix) {
    // Restores only when the data file is not whole and the backup is, so a whole data file is not
    // overwritten and a damaged backup is not used.
    if (checkDataFile(paths.dataFile.c_str()) != ReadResult::ok &&
        checkDataFile(paths.backupFile.c_str()) == ReadResult::ok)
        restoreFromBackup(paths.dataFile.c_str(), paths.backupFile.c_str());
    archiveNames(paths.archiveDirectory, prefix);
}

// Security numbers of each exchange by its prefix, for the depots.
using KnownNumbers = std::map<std::string, std::set<int16_t>>;

void checkExchange(const ExchangeEntry& exchange, bool settle, KnownNumbers& known, Report& report) {
    const ExchangePaths paths = exchangePaths(exchange);
    // Has to come before the checks, so that they see the restored data file.
    if (settle) settleExchange(paths, exchange.prefix);
    // Stay empty and false when the data file is missing or cannot be read. `known` then gets no
    // entry for this prefix, and neither last-day entries nor depot positions are measured against
    // it.
    std::set<int16_t> numbers;
    bool haveNumbers = false;
    if (!exists(paths.dataFile)) report.add(paths.dataFile, "missing");
    else if ((haveNumbers = checkDataLayout(paths.dataFile, numbers, report)))
        known[upperAscii(exchange.prefix)] = numbers;
    // A backup need not exist; only one that is there must be whole.
    if (exists(paths.backupFile) && checkDataFile(paths.backupFile.c_str()) != ReadResult::ok)
        report.add(paths.backupFile, "length does not fit its header's counts (cut short or damaged)");
    checkLastDay(paths.lastDayFile, numbers, haveNumbers, report);
    checkWhole<NewNamesFile>(paths.newNamesFile, readNewNamesFile, report);
    checkWhole<MissingFile>(paths.missingFile, readMissingFile, report);
    checkWhole<ChangeFile>(paths.winnersFile, readChangeFile, report);
    checkWhole<ChangeFile>(paths.losersFile, readChangeFile, report);
    checkLeftovers(paths.directory + "\\", report);
    checkLeftovers(paths.directory + "\\protokol\\", report);
    checkLeftovers(paths.archiveDirectory, report);
    for (const std::string& name : filesIn(paths.archiveDirectory, "*.ARH")) {
        // The work file of a join also matches *.ARH but was already reported as a leftover, so it
        // is not checked as an archive.
        if (leftoverKind(name)) continue;
        // Used only within the archive's own check; depot positions are compared with the data
        // file's numbers, not with these.
        std::set<int16_t> archiveNumbers;
        checkDataLayout(paths.archiveDirectory + name, archiveNumbers, report);
    }
}

void checkDepots(bool settle, const KnownNumbers& known, Report& report) {
    // Comes before the folder is listed, so that a depot brought back under its own name is among
    // the *.QXD files below.
    if (settle) settleDepotFolder(depotFolder);
    checkLeftovers(depotFolder, report);
    for (const std::string& name : filesIn(depotFolder, "*.QXI"))
        report.add(depotFolder + name, "an unfinished change of a depot (carried out when the depot is next opened)");
    for (const std::string& name : filesIn(depotFolder, "*.QXD")) {
        const std::string path = depotFolder + name;
        DepotFileHeader header;
        CostSettings costs;
        std::vector<DepotPosition> positions;
        if (!readDepotFile(path.c_str(), header, costs, positions)) {
            report.add(path, "cannot be read whole (length does not fit its header's count)");
            // Positions of a depot that could not be read are not looked at, and the next depot
            // follows.
            continue;
        }
        for (const DepotPosition& p : positions) {
            // The code is searched for each known prefix: one containing "MN" is checked against
            // the MN numbers. A code that contains no known prefix gives no finding, as there is
            // nothing to compare it with.
            const std::string code(p.marketCode, strnlen(p.marketCode, sizeof p.marketCode));
            for (const auto& [prefix, numbers] : known)
                if (code.find(prefix) != std::string::npos && !numbers.count(p.securityNumber))
                    report.add(path, "position \"" + std::string(p.name, strnlen(p.name, sizeof p.name)) + "\" (" +
                                         code + ", #" + number(p.securityNumber) + "): no such security in the " +
                                         prefix + " data file");
        }
    }
    // These files are only read for completeness; their records are not compared with the
    // securities.
    for (const std::string& name : filesIn(depotFolder, "*.QXA")) {
        DepotFileHeader header;
        std::vector<ArchiveRecord> records;
        if (!readArchiveFile((depotFolder + name).c_str(), header, records))
            report.add(depotFolder + name, "cannot be read whole (length does not fit its header's count)");
    }
}

}  // namespace

std::vector<Finding> checkDatabase(bool settle) {
    Report report;
    ExchangeTable exchanges;
    // The message tells a table that is there but not whole from one that does not exist.
    if (readExchangeTable(exchangeTablePath, exchanges) != ReadResult::ok) {
        report.add(exchangeTablePath, exists(exchangeTablePath) ? "length does not fit its header's count" : "missing");
        return report.findings;
    }
    KnownNumbers known;
    for (const ExchangeEntry& exchange : exchanges.entries) checkExchange(exchange, settle, known, report);
    checkDepots(settle, known, report);
    checkLeftovers("\\", report);
    return report.findings;
}

}  // namespace kqtool
