#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "fixture.h"
#include "platform/libraries.h"
#include "win/kernel.h"

namespace {

// The two entries add 1 and 10, so a sum of 11 shows that each ran exactly once and that neither
// was taken for the other.
int calls = 0;
void extDeviceMode() { ++calls; }
void deviceMode() { calls += 10; }

TEST(Libraries, LoadByNameAndEntry) {
    platform::registerLibrary("PDF.DRV", {{"ExtDeviceMode", extDeviceMode}, {"DeviceMode", deviceMode}});
    int before = platform::loadedLibraryCount();
    // Case and folder do not matter, and a name without extension finds the .DRV. The refused
    // names further down show the limits: another extension or a longer name does not match.
    for (const char* name : {"PDF.DRV", "pdf.drv", "C:\\WINDOWS\\SYSTEM\\PDF.DRV", "PDF"}) {
        SCOPED_TRACE(name);
        HINSTANCE h = LoadLibrary(name);
        ASSERT_GE(h, 32);
        FARPROC p = GetProcAddress(h, "EXTDEVICEMODE");
        ASSERT_NE(p, nullptr);
        calls = 0;
        p();
        GetProcAddress(h, "DeviceMode")();
        EXPECT_EQ(calls, 11);
        EXPECT_EQ(GetProcAddress(h, "Escape"), nullptr);
        FreeLibrary(h);
    }
    EXPECT_EQ(platform::loadedLibraryCount(), before);
    for (const char* name : {"HPPCL.DRV", "PDF.DLL", "", "PDFX"}) {
        SCOPED_TRACE(name);
        // Results below 32 are error codes and not handles; 2 means file not found.
        EXPECT_EQ(LoadLibrary(name), 2);
    }
    EXPECT_EQ(LoadLibrary(nullptr), 2);
    platform::unregisterLibrary("pdf.drv");
    EXPECT_EQ(LoadLibrary("PDF.DRV"), 2);
}

TEST(Libraries, FreedLibraryGivesNoEntries) {
    platform::registerLibrary("TEST.DRV", {{"DeviceMode", deviceMode}});
    HINSTANCE h = LoadLibrary("TEST.DRV");
    ASSERT_GE(h, 32);
    FreeLibrary(h);
    // The name is still registered here, but the handle is dead once its only load is freed.
    EXPECT_EQ(GetProcAddress(h, "DeviceMode"), nullptr);
    EXPECT_EQ(GetProcAddress(0, "DeviceMode"), nullptr);
}

TEST(ProcInstances, CountedUntilFreed) {
    int before = platform::liveProcInstances();
    FARPROC p = MakeProcInstance(extDeviceMode, 1);
    // The function itself comes back and no thunk is made; only the count of live instances
    // changes.
    EXPECT_EQ(p, FARPROC(extDeviceMode));
    EXPECT_EQ(platform::liveProcInstances(), before + 1);
    FreeProcInstance(p);
    EXPECT_EQ(platform::liveProcInstances(), before);
}

// What the host still has available, read here from its own account.
unsigned long long hostAvailableBytes() {
    std::ifstream in("/proc/meminfo");
    std::string name, unit;
    unsigned long long kb = 0;
    while (in >> name >> kb >> unit)
        if (name == "MemAvailable:") return kb * 1024;
    return 0;
}

// The program's free memory is the host's, cut to what the figures hold: GetFreeSpace to the
// status line's 9.999999 MByte, GlobalCompact to 32 bits.
TEST(Memory, FreeSpaceIsTheHostsAvailableMemoryCutToTheFigures) {
    const unsigned long long host = hostAvailableBytes();
    if (host < 64ull * 1024 * 1024) GTEST_SKIP() << "the host has less than 64 MB available";
    EXPECT_EQ(GetFreeSpace(0), 10u * 1024 * 1024 - 1);
    const unsigned long long compact = GlobalCompact(0);
    if (host > 0x100000000ull + 0x40000000ull) EXPECT_EQ(compact, 0xFFFFFFFFull);
    else EXPECT_NEAR(double(compact), double(host), double(host) / 4);  // other programs come and go
}

// 0 when GetFreeSpace stays within an address-space limit of 6 MB above what the process uses.
int freeSpaceUnderATightLimit() {
    std::ifstream statm("/proc/self/statm");
    unsigned long long pages = 0;
    statm >> pages;
    rlim_t used = rlim_t(pages * sysconf(_SC_PAGESIZE));
    // The lowered limit stays for the rest of the process, so this function must run in a child
    // that ends afterwards, as EXPECT_EXIT provides.
    rlimit limit{used + 6 * 1024 * 1024, RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &limit);
    DWORD free = GetFreeSpace(0);
    return free > 1024 * 1024 && free <= 6u * 1024 * 1024 ? 0 : 1;
}

// The free figure is what this process can still use, and never more than the 9.999999 MByte
// that fit the status line's field.
TEST(Memory, FreeSpaceIsWhatTheProcessCanStillUseAtMostTenMegabytes) {
    EXPECT_LE(GetFreeSpace(0), 10u * 1024 * 1024 - 1);
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs an unbounded address space";
#else
    EXPECT_EXIT(std::_Exit(freeSpaceUnderATightLimit()), ::testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
