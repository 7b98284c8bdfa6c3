#include "archive_files.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <span>

#include "text/text.h"
#include "win/dos.h"

// ---- year list ------------------------------------------------------------------------------

std::vector<YearRange> yearRanges(const std::vector<PackedDate>& dates) {
    std::vector<YearRange> ranges;
    for (int k = 0; k < int(dates.size()); ++k) {
        int year = dateYear(dates[k]);
        if (ranges.empty() || ranges.back().year != year) {
            if (!ranges.empty()) ranges.back().last = k - 1;
            ranges.push_back({k, k, year});
        }
    }
    if (!ranges.empty()) ranges.back().last = int(dates.size()) - 1;
    return ranges;
}

// ---- export ---------------------------------------------------------------------------------

namespace {

// The name beside an archive that its new content is written to first ("MN_1996.$RH").
std::string sideName(const std::string& archivePath) {
    std::string side = archivePath;
    if (side.size() >= 3) side[side.size() - 3] = '$';
    return side;
}

// Writes the year beside its name and renames it in; the caller commits the folder. `rowDone`
// is called after each row.
ArchiveExportResult exportYear(DataFileReader& data, const ArchiveYear& year, const std::function<void()>& rowDone) {
    const DataTables& source = data.tables();
    const YearRange& range = year.range;
    if (range.first < 0 || range.last < range.first || range.last >= int(source.dates.size()))
        return ArchiveExportResult::notWritten;

    // The archive carries the tables of the day whole, only the dates are cut to the year,
    // and its reserved header bytes are 0. They are written from the data file's own tables.
    const size_t count = size_t(range.last - range.first + 1);
    const std::span<const PackedDate> dates(source.dates.data() + range.first, count);

    // Until the new archive is whole, the previous archive of that year stays under its name.
    const std::string fresh = sideName(year.path);
    dos::unlink(fresh.c_str());
    DataFileWriter writer;
    if (!writer.create(fresh.c_str())) return ArchiveExportResult::notCreated;
    bool ok = writer.writeTables(source, dates, {});
    const int rows = int(source.securities.size());
    for (int r = 0; ok && r < rows; ++r) {
        uint8_t* part = writer.nextRow(count);
        ok = part && data.readRowPartBytes(r, range.first, int(count), part);
        if (ok && rowDone) rowDone();
    }
    if (!writer.finish() || !ok) {
        dos::unlink(fresh.c_str());
        return ArchiveExportResult::notWritten;
    }
    const char* archivePath = year.path.c_str();
    if (dos::access(archivePath, 0) == 0 && dos::unlink(archivePath) != 0) {
        dos::unlink(fresh.c_str());
        return ArchiveExportResult::notWritten;
    }
    // A failed rename leaves the new archive whole beside its name, where archiveNames finds it.
    if (dos::rename(fresh.c_str(), archivePath) != 0) return ArchiveExportResult::notWritten;
    return ArchiveExportResult::ok;
}

}  // namespace

ArchiveExportResult exportArchiveYears(DataFileReader& data, const std::vector<ArchiveYear>& years,
                                       const ArchiveProgress& progress) {
    const int total = int(data.tables().securities.size() * years.size());
    int done = 0;
    auto rowDone = [&] {
        if (progress) progress(++done, total);
    };
    ArchiveExportResult result = ArchiveExportResult::ok;
    // Each archive is on the disk whole before it takes its name, so a killed process leaves
    // every year of the run renamed in whole; committing the folder makes the renames outlast
    // a power cut too, once for the run.
    auto folderOf = [](const std::string& path) { return path.substr(0, path.find_last_of('\\') + 1); };
    std::vector<std::string> committed;  // one path of each folder the run changed
    for (const ArchiveYear& year : years) {
        result = exportYear(data, year, rowDone);
        if (result != ArchiveExportResult::notCreated &&
            std::none_of(committed.begin(), committed.end(),
                         [&](const std::string& path) { return folderOf(path) == folderOf(year.path); }))
            committed.push_back(year.path);
        if (result != ArchiveExportResult::ok) break;
    }
    for (const std::string& path : committed)
        if (dos::commitdir(path.c_str()) != 0 && result == ArchiveExportResult::ok)
            result = ArchiveExportResult::notWritten;
    return result;
}

ArchiveExportResult exportArchiveYear(DataFileReader& data, const YearRange& range, const char* archivePath,
                                      const ArchiveProgress& progress) {
    return exportArchiveYears(data, {{range, archivePath}}, progress);
}

// ---- the archives of an exchange --------------------------------------------------------------

namespace {

// "<xx>_<yyyy>" with four digits and the extension `extension`, in any case.
bool isYearArchive(const char* name, const std::string& prefix, const char* extension = ".ARH") {
    std::string expected = upperAscii(prefix) + "_";
    if (std::strlen(name) != expected.size() + 8) return false;
    if (nameOrderN(name, expected.c_str(), int(expected.size())) != 0) return false;
    const char* year = name + expected.size();
    for (int i = 0; i < 4; ++i)
        if (!std::isdigit((unsigned char)year[i])) return false;
    return nameOrder(year + 4, extension) == 0;
}

// An export cut off between removing the previous archive and renaming the new one has left
// the new one whole beside its name: it takes its name now. Any other side file is a remnant.
void settleCutOffExports(const std::string& archiveDirectory, const char* prefix) {
    std::vector<std::string> years;
    std::string pattern = archiveDirectory + prefix + "_*.$rh";
    dos::ffblk block{};
    for (int found = dos::findfirst(pattern.c_str(), &block, 0); found == 0; found = dos::findnext(&block))
        if (isYearArchive(block.ff_name, prefix, ".$RH"))
            years.push_back(std::string(block.ff_name + std::strlen(prefix) + 1, 4));
    for (const std::string& year : years) {
        const std::string archive = archiveDirectory + prefix + "_" + year + ".arh", side = sideName(archive);
        if (dos::access(archive.c_str(), 0) != 0 && checkDataFile(side.c_str()) == ReadResult::ok)
            dos::rename(side.c_str(), archive.c_str());
        else dos::unlink(side.c_str());
    }
}

}  // namespace

std::vector<std::string> archiveNames(const std::string& archiveDirectory, const char* prefix) {
    settleCutOffExports(archiveDirectory, prefix);
    std::vector<std::string> names;
    std::string pattern = archiveDirectory + prefix + "_*.arh";
    dos::ffblk block{};
    for (int found = dos::findfirst(pattern.c_str(), &block, 0); found == 0; found = dos::findnext(&block))
        if (isYearArchive(block.ff_name, prefix)) names.push_back(block.ff_name);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return nameOrder(a.c_str(), b.c_str()) < 0; });
    return names;
}

// ---- join ------------------------------------------------------------------------------------

namespace {

using Readers = std::vector<std::unique_ptr<DataFileReader>>;

// The tables of the joined file: the union of the securities by number, each with its entry
// from the latest archive that has it, in the latest archive's name order with the securities
// only older archives have put in by name; markets of the latest archive; all dates in turn.
// The free-number table is the latest archive's, without the numbers the union uses and with
// a counter beyond every number used, so no number is ever handed out twice.
DataTables joinedTables(const Readers& archives) {
    const DataTables& latest = archives.back()->tables();
    DataTables joined;
    joined.markets = latest.markets;

    std::map<int16_t, const SecurityEntry*> byNumber;
    for (const auto& archive : archives)
        for (const SecurityEntry& e : archive->tables().securities) byNumber[e.number] = &e;

    joined.securities = latest.securities;
    std::vector<SecurityEntry> older;
    for (auto [number, entry] : byNumber)
        if (latest.rowOf(number) < 0) older.push_back(*entry);
    for (const SecurityEntry& e : older) {
        auto at = std::upper_bound(
            joined.securities.begin(), joined.securities.end(), e,
            [](const SecurityEntry& a, const SecurityEntry& b) { return nameOrder(a.name, b.name) < 0; });
        joined.securities.insert(at, e);
    }
    for (auto [number, entry] : byNumber) joined.rowNumbers.push_back(number);

    int16_t counter = latest.freeNumbers.empty() ? 0 : latest.freeNumbers[0];
    for (const auto& archive : archives)
        if (!archive->tables().freeNumbers.empty()) counter = std::max(counter, archive->tables().freeNumbers[0]);
    if (!byNumber.empty() && byNumber.rbegin()->first < INT16_MAX)
        counter = std::max<int16_t>(counter, int16_t(byNumber.rbegin()->first + 1));
    if (!latest.freeNumbers.empty() || counter != 0) joined.freeNumbers.push_back(counter);
    for (size_t i = 1; i < latest.freeNumbers.size(); ++i)
        if (!byNumber.count(latest.freeNumbers[i])) joined.freeNumbers.push_back(latest.freeNumbers[i]);

    for (const auto& archive : archives)
        joined.dates.insert(joined.dates.end(), archive->tables().dates.begin(), archive->tables().dates.end());
    return joined;
}

// Rows ascending by number and numbered as the security table, as every export writes them:
// the join finds a security's prices by its number, so any other archive would put prices
// under the wrong securities or lose them.
bool numberedAsItsSecurities(const DataTables& t) {
    std::vector<int16_t> numbers;
    for (const SecurityEntry& e : t.securities) numbers.push_back(e.number);
    std::sort(numbers.begin(), numbers.end());
    return numbers == t.rowNumbers && std::adjacent_find(numbers.begin(), numbers.end()) == numbers.end();
}

ArchiveJoinResult failure(ArchiveJoinResult::Kind kind, const std::string& path, const std::string& other = {}) {
    return {kind, path, other};
}

// Writes the joined file to `workPath`: row by row in number order, each row made of the
// security's prices of every archive in turn (0 where an archive does not have it).
ArchiveJoinResult writeJoined(Readers& archives, const std::vector<std::string>& paths, const std::string& workPath,
                              const ArchiveProgress& progress) {
    DataTables joined = joinedTables(archives);
    if (!joined.consistent()) return failure(ArchiveJoinResult::notWritten, workPath);
    DataFileWriter writer;
    if (!writer.create(workPath.c_str())) return failure(ArchiveJoinResult::notOpened, workPath);
    bool ok = writer.writeTables(joined);
    // The prices move as stored, each archive's row to its place in the joined row.
    const int rows = int(joined.rowNumbers.size());
    for (int r = 0; ok && r < rows; ++r) {
        uint8_t* part = writer.nextRow(joined.dates.size());
        ok = part != nullptr;
        for (size_t a = 0; ok && a < archives.size(); ++a) {
            DataFileReader& archive = *archives[a];
            const int dates = int(archive.tables().dates.size());
            const int at = archive.tables().rowOf(joined.rowNumbers[r]);
            if (at < 0) {
                std::memset(part, 0, priceSize * size_t(dates));
            } else if (!archive.readRowPartBytes(at, 0, dates, part)) {
                writer.finish();
                return failure(ArchiveJoinResult::notWritten, paths[a]);
            }
            part += priceSize * size_t(dates);
        }
        if (ok && progress) progress(r + 1, rows);
    }
    if (!writer.finish() || !ok) return failure(ArchiveJoinResult::notWritten, workPath);
    return {};
}

}  // namespace

ArchiveJoinResult joinArchives(const std::string& archiveDirectory, const char* prefix,
                               const std::vector<std::string>& names, const ArchiveProgress& progress) {
    if (names.empty()) return failure(ArchiveJoinResult::noFiles, archiveDirectory);
    const std::string workPath = archiveDirectory + prefix + "_temp.arh";
    const std::string resultPath = archiveDirectory + prefix + "_daten.qxs";

    Readers archives;
    std::vector<std::string> paths;
    for (const std::string& name : names) {
        paths.push_back(archiveDirectory + name);
        archives.push_back(std::make_unique<DataFileReader>());
        ReadResult read = archives.back()->open(paths.back().c_str());
        if (read == ReadResult::notOpened) return failure(ArchiveJoinResult::notOpened, paths.back());
        const DataTables& tables = archives.back()->tables();
        if (read != ReadResult::ok || !tables.consistent() || !numberedAsItsSecurities(tables))
            return failure(ArchiveJoinResult::notWritten, paths.back());
    }

    // A work file left by an interrupted join is replaced: it is never joined as a year.
    ArchiveJoinResult written = writeJoined(archives, paths, workPath, progress);
    for (auto& archive : archives) archive->close();
    if (written.kind != ArchiveJoinResult::ok) return written;

    if (dos::access(resultPath.c_str(), 0) == 0 && dos::unlink(resultPath.c_str()) != 0)
        return failure(ArchiveJoinResult::notDeleted, resultPath);
    if (dos::rename(workPath.c_str(), resultPath.c_str()) != 0)
        return failure(ArchiveJoinResult::notRenamed, workPath, resultPath);
    dos::commitdir(resultPath.c_str());
    return {};
}
