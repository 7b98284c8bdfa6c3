// Drive C in a private scratch folder per test (the folder C below the scratch root), with the
// folders a test asks for, no faults pending and the virtual clock; host file helpers take
// paths below drive C.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/faults.h"
#include "scratch_folder.h"

namespace kqtest {

class ScratchDrive : public ScratchFolderTest {
protected:
    // `folders`: paths below drive C made before each test ("kq_daten/depot").
    ScratchDrive(std::string prefix, std::vector<std::string> folders);

    void SetUp() override;
    void TearDown() override;

    std::filesystem::path driveC() const { return root / "C"; }

    // Host files on drive C by their path below it ("kq_daten/bp_daten.qxs").
    std::string bytes(const std::string& relative);
    void put(const std::string& relative, const std::string& bytes);
    long long length(const std::string& relative);  // -1 when missing
    bool exists(const std::string& relative);

private:
    std::vector<std::string> folders;
};

// Little-endian pieces of hand-made file images.
void le16(std::string& image, int value);
void le32(std::string& image, long value);
void field(std::string& image, const char* text, size_t width);  // zero-padded to width

}  // namespace kqtest
