// The DOS path layer driven by a script of operations on any paths, on a drive that holds
// symbolic links leading out of it. Each input line is an operation letter and its path
// ("rename" takes two, split by "|").
//
// Property: after every operation the canary file beside the drive is unchanged and nothing
// new appeared beside the drive; every file a search lists opens.
#include <filesystem>

#include "fuzz_support.h"
#include "platform/drives.h"
#include "win/dos.h"

namespace {

using namespace kqfuzz;
namespace fs = std::filesystem;

void prepareDrive() {
    removeDriveContents();
    platform::drives::setMap({{'C', driveFolder()}});  // also the current directories
    putHostFile("KQ_DATEN/MN_DATEN.QXS", "daten");
    putHostFile("kq_syst/kq_card.ini", "[kq_card]\r\n");
    fs::path drive = driveFolder(), outside = fs::path(scratchFolder()) / "outside";
    fs::create_directory_symlink(outside, drive / "RAUS");
    fs::create_symlink(outside / "canary.txt", drive / "KANARI.TXT");
    fs::create_symlink(outside / "neu.txt", drive / "KQ_DATEN" / "NEU.TXT");
    fs::create_directory_symlink("../KQ_DATEN", drive / "kq_syst" / "DATEN");
}

void run(char operation, const std::string& path, const std::string& second) {
    const char* p = path.c_str();
    switch (operation) {
    case 'w':
    case 'a':
    case 'r':
    case 'p': {
        const char* mode = operation == 'w' ? "wb" : operation == 'a' ? "a" : operation == 'r' ? "rb" : "r+b";
        if (dos::FILE* f = dos::fopen(p, mode)) {
            dos::fputs("geschrieben", f);
            char buffer[16];
            dos::fseek(f, 0, SEEK_SET);
            dos::fread(buffer, 1, sizeof buffer, f);
            dos::fclose(f);
        }
        break;
    }
    case 'u': dos::unlink(p); break;
    case 'n': dos::rename(p, second.c_str()); break;
    case 'm': dos::mkdir(p); break;
    case 'd': dos::rmdir(p); break;
    case 'c': dos::chdir(p); break;
    case 'x': dos::access(p, 2); break;
    case 'f': {
        dos::ffblk block;
        std::string folder = p;  // up to the pattern, which is the last component
        while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
        size_t separator = folder.find_last_of("\\/");
        folder = separator != std::string::npos           ? folder.substr(0, separator + 1)
                 : folder.size() >= 2 && folder[1] == ':' ? folder.substr(0, 2)
                                                          : std::string();
        for (int r = dos::findfirst(p, &block, dos::FA_DIREC); r == 0; r = dos::findnext(&block)) {
            if (block.ff_attrib & dos::FA_DIREC) continue;
            dos::FILE* f = dos::fopen((folder + block.ff_name).c_str(), "rb");
            KQ_FUZZ_CHECK(f != nullptr);
            dos::fclose(f);
        }
        break;
    }
    default: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    prepareDrive();
    std::string_view script = bytesOf(data, size);
    while (!script.empty()) {
        size_t end = script.find('\n');
        std::string_view line = script.substr(0, end);
        script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);
        if (line.empty()) continue;
        std::string_view paths = line.substr(1);
        size_t bar = paths.find('|');
        run(line[0], std::string(paths.substr(0, bar)),
            bar == std::string_view::npos ? std::string() : std::string(paths.substr(bar + 1)));
        KQ_FUZZ_CHECK(canaryIntact());
    }
    return 0;
}
