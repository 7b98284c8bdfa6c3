// The teletext packet layer: Hamming 8/4 and odd-parity coding of 42-byte T42 packets
// (2 bytes magazine and row, then 40 bytes; a page header carries page number, subcode
// and control bits in 8 Hamming bytes before its 32 display bytes).
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <string>

namespace cardemu {

using Packet = std::array<uint8_t, 42>;

uint8_t hamming84Encode(uint8_t nibble);
// The data nibble of a Hamming 8/4 byte, single bit errors corrected; -1 for a byte with
// two or more bit errors.
int hamming84Decode(uint8_t byte);
uint8_t oddParity(uint8_t sevenBits);
// True when the byte has odd parity (the only form a teletext data byte may take).
bool hasOddParity(uint8_t byte);

// Control bits of a page header.
struct HeaderControl {
    bool erasePage = false;      // C4
    bool serialMode = true;      // C11: magazines follow one another
    uint8_t nationalOption = 4;  // C12 (bit 0) to C14 (bit 2); 4 (C14 alone) is German
};

// magazine 1 to 8, page the two hex digits (tens, units), subcode 16 bits as S4 S3 S2 S1.
// Text bytes are 7-bit codes; parity is added here.
Packet makeHeaderPacket(int magazine, int page, uint16_t subcode, const HeaderControl& control, const uint8_t* text32);
Packet makeRowPacket(int magazine, int row, const uint8_t* text40);

// What a receiver reads from a packet; valid false when an address byte cannot be decoded
// or a data byte has even parity.
struct DecodedPacket {
    bool valid = false;
    int magazine = 0;  // 1 to 8
    int row = 0;       // 0 to 31
    // header only
    int pageTens = 0, pageUnits = 0;
    int subcode[4] = {};  // S1 minutes units, S2 minutes tens, S3 hours units, S4 hours tens
    bool erasePage = false;
    bool serialMode = false;
    uint8_t data[40] = {};  // 7-bit codes: header columns 8-39 at 8..39, rows 0..39
};
DecodedPacket decodePacket(const Packet& packet);

// A page number 100 to 899 as magazine and the two page digits.
inline int magazineOfPage(int page) { return page / 100; }
inline int pageDigitsOf(int page) { return (page / 10 % 10) << 4 | page % 10; }
// Subpage n (1 to 79) as the subcode that carries its decimal digits in the minutes.
inline uint16_t subcodeOfSubpage(int n) { return uint16_t((n / 10) << 4 | n % 10); }

// Windows-1252 text to the 7-bit codes of the German national option (Ä Ö Ü ä ö ü ß on
// 0x5B-0x5D, 0x7B-0x7E); other characters above 0x7F become blanks.
uint8_t toTeletextGerman(unsigned char c);

// Rows of a page as 7-bit codes: Windows-1252 text (control codes below 0x20 kept), German
// national option, filled with blanks or cut to 40 characters.
std::string teletextRow(const std::string& text);

// The 32 header bytes for a page (magazine and page digits as hex, 0x432) at a time:
// "432  BAYERNTEXT  22.12. 14:03:11".
std::string headerText(int page, const std::tm& time, const char* service = "BAYERNTEXT");

}  // namespace cardemu
