// The yearly archives of an exchange and their join.
//
// An archive \kq_daten\<dir>\archiv\<xx>_<yyyy>.arh has the layout of the data file (data_file.h),
// cut down to the dates of one year: header (m, d of that year, s, f, 14 bytes of 0), the
// market, security, row-number and free-number tables whole as on the day of the export, the
// year's dates, then s rows of the year's prices.
//
// The join reads every archive of an exchange, oldest year first, and writes one data file
// <xx>_daten.qxs into the archive directory, by way of the work file <xx>_temp.arh. Rows are
// matched by security number, so years whose security tables differ (a security added or
// deleted in between) still keep every price under its own security: the result holds the
// union of the securities, 0 on the days a security did not exist, and of each security its
// entry from the latest archive that has it. The exchange's own data file is never touched.
//
// Both operations hold the tables and at most one row of each file at a time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data_file.h"

// One range of the export's year list: the dates first..last (indices into the date table)
// belong to `year`.
struct YearRange {
    int first = 0;
    int last = 0;
    int year = 0;
    std::string text() const { return std::to_string(year); }
};

// The years of a date table in its order; a new range starts wherever the year changes.
// A data file without dates has no years.
std::vector<YearRange> yearRanges(const std::vector<PackedDate>& dates);

// Called after each row written: rows done, rows in all.
using ArchiveProgress = std::function<void(int done, int total)>;

enum class ArchiveExportResult {
    ok,
    notCreated,  // the archive could not be created; nothing written
    notWritten,  // reading the data file or writing the archive failed part way, or the archive's
                 // folder could not be committed to the disk
};

// One year of an export run: the dates `range` of the data file go into the archive `path`.
struct ArchiveYear {
    YearRange range;
    std::string path;
};

// Writes each year of `years` of the open data file `data` into its archive, in turn (an
// existing archive of that year is replaced). A new archive is written beside its name first
// (the extension's first letter replaced by "$": "MN_1996.$RH"), committed to the disk, and
// takes the name only when it is whole, so an export cut off leaves the previous archive of
// that year whole, or the new one beside its name. The archives' folder is committed once,
// after the last rename of the run, and the run is ok only then. The run stops at the first
// year that fails; the years before it stay exported. Progress counts the rows of all years.
ArchiveExportResult exportArchiveYears(DataFileReader& data, const std::vector<ArchiveYear>& years,
                                       const ArchiveProgress& progress = {});

// A run of the one year `range` into `archivePath`.
ArchiveExportResult exportArchiveYear(DataFileReader& data, const YearRange& range, const char* archivePath,
                                      const ArchiveProgress& progress = {});

// The archive file names <xx>_<yyyy>.arh in `archiveDirectory` (with its closing backslash),
// oldest year first. Only names with a four-digit year are archives: the work file
// <xx>_temp.arh of an interrupted join is not one. A whole new archive that a cut-off export
// left beside its name, without the archive itself, takes its name first; other side files
// of an export are removed.
std::vector<std::string> archiveNames(const std::string& archiveDirectory, const char* prefix);

struct ArchiveJoinResult {
    enum Kind {
        ok,
        noFiles,     // no archive of that exchange
        notOpened,   // `path` could not be opened (an archive, or the work file for writing)
        notWritten,  // `path` could not be read or written whole, the sizes do not fit the format, or
                     // the archive `path` is damaged (rows not numbered as its securities)
        notDeleted,  // the old result `path` could not be deleted
        notRenamed,  // the work file `path` could not be renamed into `other`
    } kind = ok;
    std::string path;
    std::string other;
};

// Joins the archives `names` (as archiveNames gives them) of `archiveDirectory` into
// <prefix>_daten.qxs there.
ArchiveJoinResult joinArchives(const std::string& archiveDirectory, const char* prefix,
                               const std::vector<std::string>& names, const ArchiveProgress& progress = {});
