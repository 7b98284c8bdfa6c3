// The yearly archives on any bytes: the input is the exchange's data file and up to six
// archive files, split by "<ARH>"; its first byte asks for an old result and a stale work
// file of an interrupted join in the archive directory.
//
// Properties: the export of each year of the data file succeeds exactly when the file is whole
// and reads back with the tables of the day and that year's columns of every row; the join
// succeeds exactly when every archive is whole and sound (row numbers ascending, the same
// numbers as its security table) and the counts fit, and then writes a data file that reads
// whole with every archive's dates in turn, the union of the securities, each with its latest
// entry, every price under its own security number and 0 where an archive lacks the security,
// and no security number free that is in use; a failed join leaves an old result as it was;
// the exchange's own data file and the archives stay byte for byte.
#include <algorithm>
#include <map>
#include <set>

#include "fuzz_support.h"
#include "quotes/database/archive_files.h"
#include "record_checks.h"

namespace {

using namespace kqfuzz;

constexpr const char* dataPath = "\\kq_daten\\muenchen\\mn_daten.qxs";
const std::string dataHost = "kq_daten/muenchen/mn_daten.qxs";
const std::string archiveDirectory = "\\kq_daten\\muenchen\\archiv\\";
const std::string archiveHost = "kq_daten/muenchen/archiv/";
constexpr size_t mostArchives = 6;
constexpr size_t mostYears = 4;

std::vector<std::string_view> parts(std::string_view bytes) {
    constexpr std::string_view separator = "<ARH>";
    std::vector<std::string_view> result;
    for (;;) {
        size_t at = bytes.find(separator);
        result.push_back(bytes.substr(0, at));
        if (at == std::string_view::npos || result.size() > mostArchives) return result;
        bytes.remove_prefix(at + separator.size());
    }
}

bool sameTables(const DataTables& a, const DataTables& b) {
    return encoded(a.markets) == encoded(b.markets) && encoded(a.securities) == encoded(b.securities) &&
           a.rowNumbers == b.rowNumbers && a.freeNumbers == b.freeNumbers;
}

void checkExport() {
    DataFileReader reader;
    if (reader.open(dataPath) == ReadResult::notOpened) return;
    const DataTables& t = reader.tables();
    const bool whole = t.consistent() && reader.rowCount() == int(t.securities.size());
    std::vector<YearRange> years = yearRanges(t.dates);
    years.resize(std::min(years.size(), mostYears));
    std::vector<Price> row;
    for (size_t y = 0; y < years.size(); ++y) {
        const YearRange& range = years[y];
        const std::string path = "\\kq_daten\\muenchen\\export\\jahr" + std::to_string(y) + ".arh";
        ArchiveExportResult result = exportArchiveYear(reader, range, path.c_str());
        KQ_FUZZ_CHECK((result == ArchiveExportResult::ok) == whole);
        if (!whole) continue;
        DataFile archive;
        KQ_FUZZ_CHECK(readDataFile(path.c_str(), archive) == ReadResult::ok);
        KQ_FUZZ_CHECK(sameTables(archive.tables, t));
        KQ_FUZZ_CHECK(archive.tables.reserved == decltype(archive.tables.reserved){});
        KQ_FUZZ_CHECK(std::equal(archive.tables.dates.begin(), archive.tables.dates.end(),
                                 t.dates.begin() + range.first, t.dates.begin() + range.last + 1) &&
                      archive.tables.dates.size() == size_t(range.last - range.first + 1));
        for (int r = 0; r < reader.rowCount(); ++r) {
            KQ_FUZZ_CHECK(reader.readRow(r, row));
            KQ_FUZZ_CHECK(std::equal(archive.rows[r].begin(), archive.rows[r].end(), row.begin() + range.first));
        }
    }
    reader.close();
}

// An archive the join can take: whole, its rows ascending by number and numbered as its
// security table.
bool sound(const std::string& path, DataFile& file) {
    if (readDataFile(path.c_str(), file) != ReadResult::ok) return false;
    const DataTables& t = file.tables;
    std::vector<int16_t> numbers;
    for (const SecurityEntry& e : t.securities) numbers.push_back(e.number);
    std::sort(numbers.begin(), numbers.end());
    return numbers == t.rowNumbers && std::adjacent_find(numbers.begin(), numbers.end()) == numbers.end();
}

void checkJoined(const std::vector<DataFile>& archives) {
    DataFile joined;
    KQ_FUZZ_CHECK(readDataFile((archiveDirectory + "mn_daten.qxs").c_str(), joined) == ReadResult::ok);
    KQ_FUZZ_CHECK(!hostFileExists(archiveHost + "mn_temp.arh"));
    const DataTables& t = joined.tables;
    KQ_FUZZ_CHECK(t.reserved == decltype(t.reserved){});
    KQ_FUZZ_CHECK(encoded(t.markets) == encoded(archives.back().tables.markets));

    std::map<int16_t, SecurityEntry> latest;
    std::vector<PackedDate> dates;
    for (const DataFile& a : archives) {
        for (const SecurityEntry& e : a.tables.securities) latest[e.number] = e;
        dates.insert(dates.end(), a.tables.dates.begin(), a.tables.dates.end());
    }
    KQ_FUZZ_CHECK(t.dates == dates);
    KQ_FUZZ_CHECK(t.securities.size() == latest.size() && t.rowNumbers.size() == latest.size());
    for (const SecurityEntry& e : t.securities)
        KQ_FUZZ_CHECK(encoded(std::vector{e}) == encoded(std::vector{latest[e.number]}));
    size_t r = 0;
    for (const auto& [number, entry] : latest) {
        KQ_FUZZ_CHECK(t.rowNumbers[r] == number);
        size_t column = 0;
        for (const DataFile& a : archives) {
            const int at = a.tables.rowOf(number);
            for (size_t k = 0; k < a.tables.dates.size(); ++k, ++column)
                KQ_FUZZ_CHECK(joined.rows[r][column] == (at < 0 ? 0 : a.rows[size_t(at)][k]));
        }
        ++r;
    }
    for (size_t i = 1; i < t.freeNumbers.size(); ++i) KQ_FUZZ_CHECK(!latest.count(t.freeNumbers[i]));
    const int counter = t.freeNumbers.empty() ? 0 : t.freeNumbers[0];
    if (!latest.empty() && latest.rbegin()->first < INT16_MAX) KQ_FUZZ_CHECK(counter > latest.rbegin()->first);
}

void checkJoin(const std::vector<std::string_view>& files, bool oldResult, bool staleWork) {
    makeHostFolder("kq_daten/muenchen/archiv");
    std::vector<std::string> names, hosts;
    for (size_t i = 1; i < files.size(); ++i) {
        names.push_back("mn_" + std::to_string(1990 + i) + ".arh");
        hosts.push_back(archiveHost + names.back());
        putHostFile(hosts.back(), files[i]);
    }
    const std::string old = "ein altes Ergebnis";
    if (oldResult) putHostFile(archiveHost + "mn_daten.qxs", old);
    if (staleWork) putHostFile(archiveHost + "mn_temp.arh", files[0]);

    std::vector<DataFile> archives(hosts.size());
    bool joinable = true;
    size_t dates = 0;
    std::set<int16_t> numbers;
    for (size_t i = 0; i < hosts.size(); ++i) {
        joinable = sound(archiveDirectory + names[i], archives[i]) && joinable;
        dates += archives[i].tables.dates.size();
        for (int16_t n : archives[i].tables.rowNumbers) numbers.insert(n);
    }
    joinable = joinable && !hosts.empty() && dates <= size_t(INT16_MAX) && numbers.size() <= size_t(INT16_MAX);

    ArchiveJoinResult result = joinArchives(archiveDirectory, "mn", archiveNames(archiveDirectory, "mn"));
    KQ_FUZZ_CHECK(hostFileBytes(dataHost) == files[0]);
    for (size_t i = 0; i < hosts.size(); ++i) KQ_FUZZ_CHECK(hostFileBytes(hosts[i]) == files[i + 1]);
    KQ_FUZZ_CHECK((result.kind == ArchiveJoinResult::ok) == joinable);
    if (joinable) {
        checkJoined(archives);
    } else {
        KQ_FUZZ_CHECK(result.kind == (hosts.empty() ? ArchiveJoinResult::noFiles : ArchiveJoinResult::notWritten));
        if (oldResult) KQ_FUZZ_CHECK(hostFileBytes(archiveHost + "mn_daten.qxs") == old);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    removeDriveContents();
    const std::vector<std::string_view> files = parts(bytesOf(data + 1, size - 1));
    putHostFile(dataHost, files[0]);
    makeHostFolder("kq_daten/muenchen/export");
    checkExport();
    checkJoin(files, data[0] & 1, data[0] & 2);
    return 0;
}
