// What every harness shares: a scratch drive C with a canary folder beside it, the input
// written as a DOS file, and property checks that end the run like a crash does.
//
// A harness is a libFuzzer entry point (LLVMFuzzerTestOneInput). `make fuzz` builds it with
// clang and libFuzzer; the test suite builds the same body with replay_main.cpp, which feeds
// it every file of its corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kqfuzz {

// Ends the process with a message when a property does not hold.
[[noreturn]] void propertyFailed(const char* condition, const char* file, int line);

#define KQ_FUZZ_CHECK(condition) ((condition) ? void() : ::kqfuzz::propertyFailed(#condition, __FILE__, __LINE__))

// The scratch folder: drive C at `<folder>/C`, the canary at `<folder>/outside/canary.txt`.
// Made on first use, with the virtual clock, and removed when the process ends.
const std::string& scratchFolder();
std::string driveFolder();  // host folder of drive C

// Host files relative to drive C's folder.
void putHostFile(const std::string& relative, std::string_view bytes);
std::string hostFileBytes(const std::string& relative);  // "" when missing
bool hostFileExists(const std::string& relative);
void makeHostFolder(const std::string& relative);
void removeDriveContents();  // everything on C, the folders too

// True while the canary beside the drive holds what it held at the start and nothing else
// appeared beside the drive.
bool canaryIntact();

inline std::string_view bytesOf(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace kqfuzz
