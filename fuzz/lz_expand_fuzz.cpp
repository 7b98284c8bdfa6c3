// LZ expansion (LZOpenFile, CopyLZFile) on any file, and on files compressed here from any
// bytes (an even first input byte chooses those), whole and cut short.
//
// Properties: an expansion never writes more than the header's stated length; a copy that
// reports success wrote exactly the bytes it reports, the stated length of a compressed file
// or the plain file byte for byte; the only failure of a readable file is LZERROR_READ; a
// compressed file expands to what was compressed; a compressed file cut anywhere after its
// signature fails, never a success with short output.
#include <vector>

#include "fuzz_support.h"
#include "win/dos.h"
#include "win/lzexpand.h"

namespace {

using namespace kqfuzz;

const std::string sourceHost = "kq_inst/kq_in/datei.bi_";
const std::string targetHost = "kq_syst/datei.bin";
constexpr std::string_view compressSignature("SZDD\x88\xF0\x27\x33", 8);
constexpr std::string_view qbasicSignature("SZ \x88\xF0\x27\x33\xD1", 8);

// The compressed form of COMPRESS: "SZDD" 88 F0 27 33, 'A', the replaced last letter of the
// name, the expanded length (32 bits), then groups of a control byte and eight items, each
// a literal byte (bit set) or a reference of two bytes: a 12-bit position in the 4096-byte
// window, whose writing starts at 4096 - 16, and the length - 3 in the low four bits.
std::string compressed(std::string_view plain) {
    std::string out =
        "SZDD\x88\xF0\x27\x33"
        "A_";
    for (int shift = 0; shift < 32; shift += 8) out += char(plain.size() >> shift);
    constexpr size_t window = 4096, longest = 18;
    std::vector<long> lastAt(window, -1);  // by a hash of three bytes
    size_t i = 0;
    while (i < plain.size()) {
        const size_t control = out.size();
        out += '\0';
        for (int bit = 0; bit < 8 && i < plain.size(); ++bit) {
            size_t length = 0, from = 0;
            if (i + 3 <= plain.size()) {
                const size_t hash =
                    (uint8_t(plain[i]) * 961u + uint8_t(plain[i + 1]) * 31u + uint8_t(plain[i + 2])) % window;
                if (lastAt[hash] >= 0 && i - size_t(lastAt[hash]) < window) {
                    from = size_t(lastAt[hash]);
                    // The reference may run into the bytes it writes, as the expansion copies one by one.
                    while (length < longest && i + length < plain.size() && plain[from + length] == plain[i + length])
                        ++length;
                }
                lastAt[hash] = long(i);
            }
            if (length >= 3) {
                const size_t position = (window - 16 + from) % window;
                out += char(position & 0xFF);
                out += char((position >> 4 & 0xF0) | (length - 3));
                i += length;
            } else {
                out[control] = char(out[control] | 1 << bit);
                out += plain[i++];
            }
        }
    }
    return out;
}

// The expanded length a compressed file's header states, or -1 for a file without a whole
// header of COMPRESS or of its QBasic variant.
long long statedLength(std::string_view file) {
    auto number = [&](size_t at) {
        return (long long)(uint8_t(file[at]) | uint8_t(file[at + 1]) << 8 | uint8_t(file[at + 2]) << 16 |
                           uint32_t(uint8_t(file[at + 3])) << 24);
    };
    if (file.size() >= 14 && file.starts_with(compressSignature)) return number(10);
    if (file.size() >= 12 && file.starts_with(qbasicSignature)) return number(8);
    return -1;
}

bool hasSignature(std::string_view file) {
    return file.starts_with(compressSignature) || file.starts_with(qbasicSignature);
}

// Copies the source file to the target through LZEXPAND: its result.
LONG expand(std::string_view file) {
    removeDriveContents();
    putHostFile(sourceHost, file);
    makeHostFolder("kq_syst");
    OFSTRUCT in{}, out{};
    HFILE source = LZOpenFile(const_cast<char*>("\\kq_inst\\kq_in\\datei.bi_"), &in, OF_READ);
    KQ_FUZZ_CHECK(source >= 0);
    HFILE target = LZOpenFile(const_cast<char*>("\\kq_syst\\datei.bin"), &out, OF_CREATE);
    KQ_FUZZ_CHECK(target >= 0);
    LONG result = CopyLZFile(source, target);
    LZClose(source);
    LZClose(target);
    return result;
}

void checkAnyFile(std::string_view file) {
    const LONG result = expand(file);
    const std::string written = hostFileBytes(targetHost);
    const long long stated = statedLength(file);
    if (stated >= 0) KQ_FUZZ_CHECK((long long)written.size() <= stated);
    if (result >= 0) {
        KQ_FUZZ_CHECK(size_t(result) == written.size());
        if (hasSignature(file)) KQ_FUZZ_CHECK(result == stated);
        else KQ_FUZZ_CHECK(written == file);
    } else {
        KQ_FUZZ_CHECK(result == LZERROR_READ && hasSignature(file));
    }
}

void checkRoundTrip(std::string_view plain, uint8_t cutChoice) {
    const std::string file = compressed(plain);
    KQ_FUZZ_CHECK(expand(file) == LONG(plain.size()));
    KQ_FUZZ_CHECK(hostFileBytes(targetHost) == plain);
    const size_t cut = 8 + cutChoice * (file.size() - 8) / 128;
    KQ_FUZZ_CHECK(expand(std::string_view(file).substr(0, cut)) == LZERROR_READ);
    KQ_FUZZ_CHECK(hostFileBytes(targetHost).size() < plain.size() || plain.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string_view rest = bytesOf(data + 1, size - 1);
    if (data[0] & 1) checkAnyFile(rest);
    else checkRoundTrip(rest, data[0] >> 1);
    return 0;
}
