/*
 * Moves, copies and deletes depot and archive files by path, settling cut-off operations before
 * touching anything. Rename and copy share the checks in ready, and a copy is written under a
 * temporary name that is renamed last.
 */
#include "depot_file_management.h"

#include <string>
#include <vector>

#include "depot_files.h"
#include "records/byte_order.h"
#include "records/record_file.h"
#include "win/dos.h"

namespace {

// The new file of a copy: the target's name with "$" for the extension's first character.
std::string freshBeside(const std::string& target) {
    // "A.QXD" gives "A.$XD", in the same folder, so the later rename stays within it.
    std::string fresh = target;
    fresh[fresh.size() - 3] = '$';
    return fresh;
}

bool readAll(const char* path, std::vector<uint8_t>& bytes) {
    kq::bytes::File f(path, "rb");
    const long length = f.length();
    if (!f || length < 0) return false;
    bytes.resize(static_cast<size_t>(length));
    return f.read(bytes.data(), bytes.size());
}

// Both files settled, the source there and the target free.
bool ready(const char* source, const char* target) {
    // Settling comes before the existence tests because it can bring a file back under its own
    // name.
    if (!settleDepotFiles(source) || !settleDepotFiles(target)) return false;
    return dos::access(source, 0) == 0 && dos::access(target, 0) != 0;
}

}  // namespace

bool renameDepotOrArchive(const char* source, const char* target) {
    if (!ready(source, target)) return false;
    return dos::rename(source, target) == 0 && dos::commitdir(target) == 0;
}

bool copyDepotOrArchive(const char* source, const char* target) {
    const std::string fresh = freshBeside(target);
    std::vector<uint8_t> bytes;
    if (std::string(target).size() < 3 || !ready(source, target) || !readAll(source, bytes)) return false;
    // Clears what an earlier cut-off copy may have left; the result is ignored since usually
    // nothing is there.
    dos::unlink(fresh.c_str());
    if (kq::bytes::writeWholeFile(fresh.c_str(), bytes) && dos::rename(fresh.c_str(), target) == 0 &&
        dos::commitdir(target) == 0)
        return true;
    dos::unlink(fresh.c_str());
    return false;
}

bool deleteDepotOrArchive(const char* path) {
    if (!settleDepotFiles(path) || dos::unlink(path) != 0) return false;
    // The file is already gone, so this result does not change the answer.
    dos::commitdir(path);
    return true;
}
