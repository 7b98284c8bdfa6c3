/*
 * Sets up a scratch root whose folder C serves as the single drive, then hands file paths on to
 * the base fixture with C put in front. The base set-up has to run first, since root is empty
 * until then. The free functions append numbers and text to a byte string.
 */
#include "scratch_drive.h"

#include "platform/clock.h"
#include "platform/faults.h"

namespace fs = std::filesystem;

namespace kqtest {

ScratchDrive::ScratchDrive(std::string prefix, std::vector<std::string> folders)
    : ScratchFolderTest(std::move(prefix)), folders(std::move(folders)) {}

void ScratchDrive::SetUp() {
    ScratchFolderTest::SetUp();
    for (const std::string& folder : folders) fs::create_directories(driveC() / folder);
    mapDrives("C");
    platform::faults::reset();
    platform::clock::useVirtual();
}

void ScratchDrive::TearDown() {
    platform::faults::reset();
    ScratchFolderTest::TearDown();
}

std::string ScratchDrive::bytes(const std::string& relative) { return get(fs::path("C") / relative); }

void ScratchDrive::put(const std::string& relative, const std::string& bytes) {
    ScratchFolderTest::put(fs::path("C") / relative, bytes);
}

long long ScratchDrive::length(const std::string& relative) {
    std::error_code ec;
    auto n = fs::file_size(driveC() / relative, ec);
    return ec ? -1 : static_cast<long long>(n);
}

bool ScratchDrive::exists(const std::string& relative) { return there(fs::path("C") / relative); }

// Masking makes negative numbers come out in two's complement: -3 is appended as FD FF.
void le16(std::string& image, int value) {
    image += char(value & 0xFF);
    image += char((value >> 8) & 0xFF);
}

void le32(std::string& image, long value) {
    for (int i = 0; i < 4; ++i) image += char((value >> (8 * i)) & 0xFF);
}

// Text longer than width is cut and then has no closing zero.
void field(std::string& image, const char* text, size_t width) {
    std::string t(text);
    t.resize(width, '\0');
    image += t;
}

}  // namespace kqtest
