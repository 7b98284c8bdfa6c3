/*
 * Models the chip as two sides that meet in the page memory and the requests. On the bus side,
 * beginWrite makes the next byte select a register, and the bytes after it go to that register or
 * move on from it; reads continue from the same pointer. On the broadcast side, a header packet
 * that matches a chapter's request starts a capture, the following rows of that magazine fill the
 * chapter, and a later header ends it.
 */
#include "decoder_chip.h"

#include <cstring>

namespace cardemu {

// 0x20 is the blank character and also searchingBit, so a new chip reports all chapters as
// searching although none has been requested.
DecoderChip::DecoderChip() { std::memset(pageMemory, 0x20, sizeof pageMemory); }

void DecoderChip::beginWrite() { expectPointer = true; }

// The register pointer stays, so a later read starts where this transfer left it.
void DecoderChip::endTransfer() { expectPointer = false; }

void DecoderChip::moveOn() {
    // Column and row move on through the chapter's memory as data is read or written.
    uint8_t& column = registers[10];
    uint8_t& row = registers[9];
    // After row 25, column 39 the position returns to row 0, column 0 of the same chapter.
    if (++column >= columns) {
        column = 0;
        if (++row >= rows) row = 0;
    }
}

void DecoderChip::writeByte(uint8_t value) {
    if (expectPointer) {
        expectPointer = false;
        registerPointer = value & 15;
        // Selecting register 3 directly starts again at the position last written to register 2.
        if (registerPointer == 3) requestPosition = registers[2] & 15;
        return;
    }
    writeRegister(value);
}

void DecoderChip::writeRegister(uint8_t value) {
    switch (registerPointer) {
    case 2:
        registers[2] = value;
        requestPosition = value & 15;
        // The next bytes are request data: 0x20 here selects chapter 2 from position 0, and seven
        // more bytes fill its request. The pointer then stays on 3.
        registerPointer = 3;
        return;
    case 3: {  // the request data of the chapter named in register 2
        const int chapter = registers[2] >> 4 & 7;
        // Bytes past the seventh are dropped. Each accepted one restarts the search, as the
        // request has changed.
        if (requestPosition < 7) {
            requests[chapter][requestPosition++] = value;
            startSearch(chapter);
        }
        return;
    }
    case 8:
        registers[8] = value;
        if (value & 0x08) clearChapter(value & 7);
        registerPointer = 9;
        return;
    case 9:
        // Row and column are limited here because they index pageMemory directly later.
        registers[9] = value < rows ? value : rows - 1;
        registerPointer = 10;
        return;
    case 10:
        registers[10] = value < columns ? value : columns - 1;
        registerPointer = 11;
        return;
    case 11:
        pageMemory[registers[8] & 7][registers[9]][registers[10]] = value;
        moveOn();
        return;
    default:
        registers[registerPointer] = value;
        registerPointer = uint8_t((registerPointer + 1) & 15);
        return;
    }
}

uint8_t DecoderChip::readByte() {
    if (registerPointer == 11) {
        // The pointer and memory position stay put, so the status can be polled repeatedly.
        if (registers[0] & 0x01) return uint8_t((videoGood ? 1 : 0) | (textGood ? 2 : 0));
        const uint8_t value = pageMemory[registers[8] & 7][registers[9]][registers[10]];
        moveOn();
        return value;
    }
    const uint8_t value = registers[registerPointer];
    registerPointer = uint8_t((registerPointer + 1) & 15);
    return value;
}

void DecoderChip::startSearch(int chapter) {
    // Stops rows of the previously requested page from still entering the chapter.
    capturing[chapter] = false;
    requested[chapter] = true;
    pageMemory[chapter][statusRow][statusColumn] |= searchingBit;
}

void DecoderChip::clearChapter(int chapter) {
    // Filling with 0x20 would set searchingBit, so a chapter that has its page would seem to be
    // searching again.
    const uint8_t status = pageMemory[chapter][statusRow][statusColumn];
    std::memset(pageMemory[chapter], 0x20, sizeof pageMemory[chapter]);
    pageMemory[chapter][statusRow][statusColumn] = status;
}

bool DecoderChip::matches(int chapter, const DecodedPacket& h) const {
    const uint8_t* r = requests[chapter];
    auto digit = [](uint8_t request, int value, int bits) {
        // Without bit 0x10 a digit matches anything: 0x13 accepts only 3, 0x03 any value. Magazine
        // 8 compares as 0.
        return !(request & 0x10) || (request & ((1 << bits) - 1)) == value;
    };
    return digit(r[0], h.magazine & 7, 3) && digit(r[1], h.pageTens, 4) && digit(r[2], h.pageUnits, 4) &&
           digit(r[3], h.subcode[3], 2) && digit(r[4], h.subcode[2], 4) && digit(r[5], h.subcode[1], 3) &&
           digit(r[6], h.subcode[0], 4);
}

void DecoderChip::finishCapture(int chapter) {
    // Rows the broadcast did not send for this page are erased, so that nothing of an
    // earlier page stays on the new one.
    for (int row = 1; row <= 23; ++row)
        if (!(rowsSeen[chapter] >> row & 1)) std::memset(pageMemory[chapter][row], 0x20, columns);
    capturing[chapter] = false;
}

void DecoderChip::receivePacket(const Packet& packet) {
    const DecodedPacket d = decodePacket(packet);
    if (!d.valid) return;
    if (d.row == 0) {
        for (int c = 0; c < chapters; ++c) {
            // A header ends the page being taken: always in serial mode, else only a
            // header of the same magazine.
            if (capturing[c] && (d.serialMode || d.magazine == captureMagazine[c])) finishCapture(c);
            if (!requested[c]) continue;  // a chapter nobody asked for takes nothing
            const bool searchingNow = searching(c);
            // The request stays in force after a hit, so each repeat of the page is captured
            // again. Columns 0 to 7 of row 0 are left alone.
            if (matches(c, d)) {
                std::memcpy(&pageMemory[c][0][8], &d.data[8], 32);
                pageMemory[c][statusRow][statusColumn] &= uint8_t(~searchingBit);
                capturing[c] = true;
                captureMagazine[c] = d.magazine;
                rowsSeen[c] = 0;
                if (d.erasePage)
                    for (int row = 1; row <= 23; ++row) std::memset(pageMemory[c][row], 0x20, columns);
            } else if (searchingNow) {
                std::memcpy(&pageMemory[c][0][8], &d.data[8], 32);  // the rolling header
            }
        }
        return;
    }
    if (d.row > 23) return;
    for (int c = 0; c < chapters; ++c) {
        // Rows carry no page number, so the magazine decides; several chapters may take the same
        // row.
        if (!capturing[c] || captureMagazine[c] != d.magazine) continue;
        std::memcpy(pageMemory[c][d.row], d.data, columns);
        // finishCapture blanks the rows whose bit is still clear.
        rowsSeen[c] |= 1u << d.row;
    }
}

}  // namespace cardemu
