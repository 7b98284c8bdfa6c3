/*
 * Fills a synthetic data file through the data file writer and makes the committed copies that
 * saves and exports are timed against. Both copies share one block loop and differ in when the old
 * target goes: before the first byte is written, or after the new bytes are committed.
 */
#include "bench_files.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "quotes/database/data_file.h"
#include "win/dos.h"

void writeLargeDataFile(const char* path, int securities, const std::vector<PackedDate>& dates) {
    DataTables t;
    t.markets.resize(6);
    // Numbers 0 to securities - 1 are taken, so the next one is free; it must fit in int16_t.
    t.freeNumbers = {int16_t(securities)};
    for (int s = 0; s < securities; ++s) {
        SecurityEntry e;
        std::snprintf(e.name, sizeof e.name, "WERT %05d          ", s);
        e.number = int16_t(s);
        t.securities.push_back(e);
        t.rowNumbers.push_back(int16_t(s));
    }
    t.dates = dates;
    DataFileWriter w;
    w.create(path);
    w.writeTables(t);
    std::vector<Price> row(dates.size());
    for (int s = 0; s < securities; ++s) {
        // Security 3 at date index 490 gets 1000 + (21 + 490) % 500 = 1011.
        for (size_t k = 0; k < row.size(); ++k) row[k] = Price(1000 + (s * 7 + int(k)) % 500);
        w.writeRow(row);
    }
    if (!w.finish()) std::abort();
}

namespace {

// The bytes of `from` as the new file `to`, committed to the disk before it is closed; in
// blocks of the data file writer's size, as the program writes its files.
bool copyCommitted(const char* from, const char* to) {
    dos::FILE* in = dos::fopen(from, "rb");
    dos::FILE* out = dos::fopen(to, "wb");
    std::vector<char> buffer(DataFileWriter::blockSize);
    size_t n;
    bool ok = in && out;
    while (ok && (n = dos::fread(buffer.data(), 1, buffer.size(), in)) > 0)
        ok = dos::fwrite(buffer.data(), 1, n, out) == n;
    if (in) dos::fclose(in);
    if (out) ok = dos::commit(out) == 0 && dos::fclose(out) == 0 && ok;
    return ok;
}

}  // namespace

bool committedCopy(const char* from, const char* to) {
    if (dos::access(to, 0) == 0 && dos::unlink(to) != 0) return false;
    return copyCommitted(from, to) && dos::commitdir(to) == 0;
}

bool copyBeside(const char* from, const char* to) {
    std::string side = to;
    // Needs a three-letter extension: "kopie0.arh" becomes "kopie0.$rh".
    side[side.size() - 3] = '$';
    dos::unlink(side.c_str());
    if (!copyCommitted(from, side.c_str())) return false;
    // The old file goes only now, so a failed copy leaves it untouched.
    if (dos::access(to, 0) == 0 && dos::unlink(to) != 0) return false;
    return dos::rename(side.c_str(), to) == 0;
}
