// KERNEL global memory blocks and the global atom table.
#include <map>
#include <string>
#include <vector>

#include "internal.h"
#include "win/kernel.h"

namespace {

// Keeps global memory blocks and global atoms in two process-wide maps, each entry found by a
// numeric handle. A new handle is the lowest free one, so a number given back earlier can return
// for something else. Blocks carry a lock count, atoms a use count, and 0 means no handle could be
// given.
constexpr DWORD largestBlock = 16u << 20;  // far more than any block the programs ask for

struct Block {
    std::vector<char> bytes;
    int locks = 0;
};

std::map<HGLOBAL, Block>& blocks() {
    static std::map<HGLOBAL, Block> b;
    return b;
}

struct Atom {
    std::string text;
    int uses = 0;
};

std::map<ATOM, Atom>& atoms() {
    static std::map<ATOM, Atom> a;
    return a;
}

// String atoms live in 0xC000..0xFFFF, as on Windows.
constexpr ATOM firstAtom = 0xC000;

// Returns the lowest key from first to 0xFFFF that the map lacks, or 0 when all are taken. A
// 16-bit counter would wrap after 0xFFFF and never end the loop.
template <class Map, class Key>
Key freeKey(const Map& map, Key first) {
    for (unsigned k = first; k <= 0xFFFF; ++k)
        if (!map.count(Key(k))) return Key(k);
    return 0;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT, DWORD bytes) {
    if (bytes > largestBlock) return 0;
    HGLOBAL handle = freeKey(blocks(), HGLOBAL(0x1000));
    if (handle == 0) return 0;
    // A request for 0 bytes still gets one, so GlobalSize reports 1 for it.
    blocks()[handle].bytes.assign(bytes ? bytes : 1, '\0');  // always zero-filled
    return handle;
}

void* GlobalLock(HGLOBAL block) {
    auto it = blocks().find(block);
    if (it == blocks().end()) return nullptr;
    ++it->second.locks;
    return it->second.bytes.data();
}

BOOL GlobalUnlock(HGLOBAL block) {
    auto it = blocks().find(block);
    if (it == blocks().end() || it->second.locks == 0) return FALSE;
    // TRUE while locks remain: after two GlobalLock calls the first unlock gives TRUE, the second
    // FALSE.
    return --it->second.locks > 0;
}

HGLOBAL GlobalFree(HGLOBAL block) { return blocks().erase(block) ? 0 : block; }

DWORD GlobalSize(HGLOBAL block) {
    auto it = blocks().find(block);
    return it == blocks().end() ? 0 : DWORD(it->second.bytes.size());
}

ATOM GlobalFindAtom(LPCSTR text) {
    if (!text) return 0;
    for (const auto& [atom, entry] : atoms())
        if (platform::core::equalNoCase(entry.text, text)) return atom;
    return 0;
}

ATOM GlobalAddAtom(LPCSTR text) {
    if (!text || !*text) return 0;
    ATOM atom = GlobalFindAtom(text);
    if (atom == 0) {
        atom = freeKey(atoms(), firstAtom);
        if (atom == 0) return 0;
        atoms()[atom].text = std::string(text).substr(0, 255);
    }
    ++atoms()[atom].uses;
    return atom;
}

ATOM GlobalDeleteAtom(ATOM atom) {
    auto it = atoms().find(atom);
    if (it == atoms().end()) return atom;
    // An atom added twice goes only on the second delete.
    if (--it->second.uses == 0) atoms().erase(it);
    return 0;
}

UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size) {
    auto it = atoms().find(atom);
    if (it == atoms().end() || !buffer || size <= 0) return 0;
    // Leaves room for the terminator: size 4 cuts "KERNEL" to "KER" and returns 3.
    std::string text = it->second.text.substr(0, size_t(size - 1));
    text.copy(buffer, text.size());
    buffer[text.size()] = '\0';
    return UINT(text.size());
}
