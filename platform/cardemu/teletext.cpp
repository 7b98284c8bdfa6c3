/*
 * Builds 42-byte teletext packets from page data and reads them back. Both makers start from a
 * zeroed packet, let putAddress fill the first two bytes and then add display bytes with parity;
 * decodePacket undoes these steps and stops at the first byte it cannot accept. The decoding table
 * is computed from the encoding table at compile time, so the two directions cannot drift apart.
 * The text helpers at the end prepare the 7-bit characters the makers expect, and nothing here
 * keeps state between calls.
 */
#include "teletext.h"

#include <bit>
#include <cstdio>

namespace cardemu {

namespace {

constexpr uint8_t hammingTable[16] = {0x15, 0x02, 0x49, 0x5E, 0x64, 0x73, 0x38, 0x2F,
                                      0xD0, 0xC7, 0x8C, 0x9B, 0xA1, 0xB6, 0xFD, 0xEA};

// Inverts the encoding table for all 256 byte values. Hamming 8/4 code words differ in at least
// four bits, so at most one nibble lies within one bit of a byte, and the order of the inner loop
// does not matter.
struct HammingDecodeTable {
    int8_t value[256];
    constexpr HammingDecodeTable() : value{} {
        for (int b = 0; b < 256; ++b) {
            value[b] = -1;
            for (int n = 0; n < 16; ++n) {
                if (std::popcount(unsigned(b ^ hammingTable[n])) <= 1) value[b] = int8_t(n);
            }
        }
    }
};
constexpr HammingDecodeTable hammingDecodeTable;

}  // namespace

uint8_t hamming84Encode(uint8_t nibble) { return hammingTable[nibble & 15]; }
int hamming84Decode(uint8_t byte) { return hammingDecodeTable.value[byte]; }
uint8_t oddParity(uint8_t c) {
    c &= 0x7F;
    // The top bit is set only when the seven data bits hold an even number of ones: 0x41 has two
    // and becomes 0xC1, 0x43 has three and stays.
    return std::popcount(unsigned(c)) % 2 == 0 ? uint8_t(c | 0x80) : c;
}
bool hasOddParity(uint8_t byte) { return std::popcount(unsigned(byte)) % 2 == 1; }

static void putAddress(Packet& p, int magazine, int row) {
    const int m = magazine & 7;
    // The row's lowest bit shares this nibble with the magazine, and magazine 8 goes out as 0.
    // Magazine 8, row 25 gives the nibbles 8 and 12, from which decodePacket gets 8 and 1 + 24
    // back.
    p[0] = hamming84Encode(uint8_t(m | (row & 1) << 3));
    p[1] = hamming84Encode(uint8_t(row >> 1));
}

Packet makeHeaderPacket(int magazine, int page, uint16_t subcode, const HeaderControl& control, const uint8_t* text32) {
    Packet p{};
    putAddress(p, magazine, 0);
    p[2] = hamming84Encode(uint8_t(page & 15));
    p[3] = hamming84Encode(uint8_t(page >> 4 & 15));
    p[4] = hamming84Encode(uint8_t(subcode & 15));
    // The second subcode digit has only three bits, which leaves bit 3 for the erase flag: subcode
    // 0x0012 with erase gives the nibble 9.
    p[5] = hamming84Encode(uint8_t((subcode >> 4 & 7) | (control.erasePage ? 8 : 0)));
    p[6] = hamming84Encode(uint8_t(subcode >> 8 & 15));
    p[7] = hamming84Encode(uint8_t(subcode >> 12 & 3));
    p[8] = hamming84Encode(0);
    // C11 in bit 0, C12 to C14 in bits 1 to 3 of the last control byte.
    p[9] = hamming84Encode(uint8_t((control.serialMode ? 1 : 0) | (control.nationalOption & 7) << 1));
    // Exactly 32 bytes are read with no look for a terminator, so the caller must supply them all.
    for (int i = 0; i < 32; ++i) p[10 + i] = oddParity(text32[i]);
    return p;
}

Packet makeRowPacket(int magazine, int row, const uint8_t* text40) {
    Packet p{};
    putAddress(p, magazine, row);
    for (int i = 0; i < 40; ++i) p[2 + i] = oddParity(text40[i]);
    return p;
}

DecodedPacket decodePacket(const Packet& p) {
    DecodedPacket d;
    const int a = hamming84Decode(p[0]), b = hamming84Decode(p[1]);
    if (a < 0 || b < 0) return d;
    d.magazine = (a & 7) == 0 ? 8 : (a & 7);
    d.row = (a >> 3) | b << 1;
    if (d.row == 0) {
        int h[8];
        for (int i = 0; i < 8; ++i) {
            h[i] = hamming84Decode(p[2 + i]);
            // A failure here leaves magazine and row filled in but valid false, so callers must
            // test valid first.
            if (h[i] < 0) return d;
        }
        d.pageUnits = h[0];
        d.pageTens = h[1];
        d.subcode[0] = h[2];
        d.subcode[1] = h[3] & 7;
        d.erasePage = h[3] & 8;
        d.subcode[2] = h[4];
        d.subcode[3] = h[5] & 3;
        d.serialMode = h[7] & 1;
        for (int i = 8; i < 40; ++i) {
            if (!hasOddParity(p[i + 2])) return d;
            // The index is the display column: packet byte 10 lands in data[8], and data[0] to
            // data[7] stay 0 for a header.
            d.data[i] = p[i + 2] & 0x7F;
        }
    } else if (d.row <= 25) {
        for (int i = 0; i < 40; ++i) {
            if (!hasOddParity(p[i + 2])) return d;
            d.data[i] = p[i + 2] & 0x7F;
        }
    }
    // Rows 26 to 31 get here with only their address checked, and their data stays zero.
    d.valid = true;
    return d;
}

uint8_t toTeletextGerman(unsigned char c) {
    switch (c) {
    case 0xC4: return 0x5B;  // Ä
    case 0xD6: return 0x5C;  // Ö
    case 0xDC: return 0x5D;  // Ü
    case 0xE4: return 0x7B;  // ä
    case 0xF6: return 0x7C;  // ö
    case 0xFC: return 0x7D;  // ü
    case 0xDF: return 0x7E;  // ß
    default: return c < 0x80 ? c : 0x20;
    }
}

std::string teletextRow(const std::string& text) {
    std::string row(40, ' ');
    for (size_t i = 0; i < 40 && i < text.size(); ++i) row[i] = char(toTeletextGerman((unsigned char)text[i]));
    return row;
}

std::string headerText(int page, const std::tm& t, const char* service) {
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%03X  %-10.10s  %02d.%02d. %02d:%02d:%02d", page, service, t.tm_mday % 100,
                  (t.tm_mon + 1) % 100, t.tm_hour % 100, t.tm_min % 100, t.tm_sec % 100);
    std::string text(buffer);
    // The format gives 32 characters for a three-digit page; the resize guarantees the length
    // makeHeaderPacket reads.
    text.resize(32, ' ');
    return text;
}

}  // namespace cardemu
