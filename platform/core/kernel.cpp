// KERNEL memory figures, procedure instances and the built-in libraries.
#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "internal.h"
#include "platform/libraries.h"
#include "win/kernel.h"

namespace {

namespace core = platform::core;

unsigned long long hostAvailableBytes() {
    std::ifstream in("/proc/meminfo");
    std::string name;
    unsigned long long kb = 0;
    std::string unit;
    while (in >> name >> kb) {
        std::getline(in, unit);
        if (name == "MemAvailable:") return kb * 1024;
    }
    return 0;
}

// What the process may still map under its address-space limit (none: no bound).
unsigned long long addressSpaceLeft() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return ~0ull;
    std::ifstream statm("/proc/self/statm");
    unsigned long long pages = 0;
    statm >> pages;
    unsigned long long used = pages * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE));
    return used < limit.rlim_cur ? limit.rlim_cur - used : 0;
}

DWORD availableMemory() {
    unsigned long long bytes = hostAvailableBytes();
    return bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : DWORD(bytes);
}

}  // namespace

namespace platform::core {

DWORD freeSpaceForProgram() { return DWORD(std::min({hostAvailableBytes(), addressSpaceLeft(), largestFreeSpace})); }

}  // namespace platform::core

namespace {

int liveInstances = 0;

struct Library {
    std::string fileName;                    // capitals, as registered
    std::map<std::string, FARPROC> entries;  // capitals
    int loads = 0;
    void* module = nullptr;  // a module loaded from beside the program: its entries by dlsym
};

std::map<std::string, Library>& libraries() {  // by file name in capitals
    static std::map<std::string, Library> l;
    return l;
}

// Handles of libraries: a range of their own, well above the error codes below 32.
constexpr HINSTANCE firstLibraryHandle = 0x6000;
std::map<HINSTANCE, std::string>& handles() {
    static std::map<HINSTANCE, std::string> h;
    return h;
}

std::string baseName(const std::string& name) {
    size_t cut = name.find_last_of("\\/:");
    return core::upperAscii(cut == std::string::npos ? name : name.substr(cut + 1));
}

Library* findLibrary(const std::string& requested) {
    auto& all = libraries();
    std::string name = baseName(requested);
    if (auto it = all.find(name); it != all.end()) return &it->second;
    if (name.find('.') != std::string::npos) return nullptr;
    // Without extension Windows tries ".DLL"; a driver is also found by its plain name.
    if (auto it = all.find(name + ".DLL"); it != all.end()) return &it->second;
    for (auto& [file, library] : all)
        if (file.substr(0, file.find('.')) == name) return &library;
    return nullptr;
}

// Opens a module file and runs its LibMain, when it has one; nullptr when it refuses.
Library* openModule(const std::filesystem::path& file, const std::string& name) {
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "kq: %s: %s\n", file.c_str(), dlerror());
        return nullptr;
    }
    auto libMain = reinterpret_cast<int (*)()>(dlsym(module, "LibMain"));
    if (libMain && !libMain()) {
        dlclose(module);
        return nullptr;
    }
    Library& library = libraries()[name];
    library.fileName = name;
    library.module = module;
    return &library;
}

// A module file (its name in any case, ".DLL" when none is given) beside the program, or, for a
// program installed on the host, in <prefix>/lib/<multiarch>/kurslupe, as Windows looks in the
// program's folder and then in the system folder.
Library* loadModuleBesideProgram(const std::string& requested) {
    namespace fs = std::filesystem;
    std::string name = baseName(requested);
    if (name.find('.') == std::string::npos) name += ".DLL";
    std::error_code error;
    fs::path folder = fs::read_symlink("/proc/self/exe", error).parent_path();
    if (error) return nullptr;
    for (const fs::path& place : {folder, folder.parent_path() / KQ_MODULE_DIR})
        for (const auto& entry : fs::directory_iterator(place, error))
            if (core::upperAscii(entry.path().filename().string()) == name && entry.is_regular_file())
                return openModule(entry.path(), name);
    return nullptr;
}

}  // namespace

DWORD GetFreeSpace(UINT) { return core::freeSpaceForProgram(); }

DWORD GlobalCompact(DWORD) { return availableMemory(); }

FARPROC MakeProcInstance(FARPROC procedure, HINSTANCE) {
    if (procedure) ++liveInstances;
    return procedure;
}

void FreeProcInstance(FARPROC procInstance) {
    if (procInstance && liveInstances > 0) --liveInstances;
}

HINSTANCE LoadLibrary(LPCSTR name) {
    if (!name || !*name) return 2;
    Library* library = findLibrary(name);
    if (!library) library = loadModuleBesideProgram(name);
    if (!library) return 2;  // file not found
    ++library->loads;
    for (const auto& [handle, file] : handles())
        if (file == library->fileName) return handle;
    HINSTANCE handle = HINSTANCE(firstLibraryHandle + handles().size());
    handles()[handle] = library->fileName;
    return handle;
}

void FreeLibrary(HINSTANCE module) {
    auto it = handles().find(module);
    if (it == handles().end()) return;
    auto lib = libraries().find(it->second);
    if (lib != libraries().end() && lib->second.loads > 0) --lib->second.loads;
}

FARPROC GetProcAddress(HINSTANCE module, LPCSTR name) {
    if (!name || IS_INTRESOURCE(name)) return nullptr;
    auto it = handles().find(module);
    if (it == handles().end()) return nullptr;
    auto lib = libraries().find(it->second);
    if (lib == libraries().end() || lib->second.loads == 0) return nullptr;
    auto entry = lib->second.entries.find(core::upperAscii(name));
    if (entry != lib->second.entries.end()) return entry->second;
    return lib->second.module ? reinterpret_cast<FARPROC>(dlsym(lib->second.module, name)) : nullptr;
}

namespace platform {

void registerLibrary(const std::string& fileName, const std::vector<std::pair<std::string, FARPROC>>& entries) {
    std::string key = baseName(fileName);
    Library& library = libraries()[key];
    library.fileName = key;
    library.entries.clear();
    for (const auto& [name, proc] : entries) library.entries[core::upperAscii(name)] = proc;
}

void unregisterLibrary(const std::string& fileName) { libraries().erase(baseName(fileName)); }

int liveProcInstances() { return liveInstances; }

int loadedLibraryCount() {
    int n = 0;
    for (const auto& [name, library] : libraries()) n += library.loads;
    return n;
}

}  // namespace platform
