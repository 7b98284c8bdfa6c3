// Model of the teletext decoder chip behind the card's I2C bus: its registers, eight
// chapters of page memory (26 rows of 40 columns), the page requests and their capture
// from the packets of the broadcast.
//
// Registers: 0 mode (0x01: register 11 reads the signal status), 1 mode, 2 page request
// address (chapter in bits 4-6, start position in bits 0-3) followed by the request data
// of that chapter, 8 chapter for memory access (0x08 added: clear that chapter),
// 9 row, 10 column, 11 memory data moving on one column per byte.
// Row 25, column 9 of a chapter holds its status byte; bit 0x20 is set while the chapter
// is still looking for its page.
#pragma once

#include <cstdint>

#include "teletext.h"

namespace cardemu {

class DecoderChip {
public:
    static constexpr int chapters = 8, rows = 26, columns = 40;
    static constexpr int statusRow = 25, statusColumn = 9;
    static constexpr uint8_t searchingBit = 0x20;

    DecoderChip();

    // ---- the bus side ----------------------------------------------------------------
    void beginWrite();  // the first byte of the transfer is the pointer
    void writeByte(uint8_t value);
    uint8_t readByte();  // the register the pointer names, moving on
    void endTransfer();

    // ---- the broadcast side ------------------------------------------------------------
    void receivePacket(const Packet& packet);
    void setSignal(bool video, bool text) {
        videoGood = video;
        textGood = text;
    }

    // ---- inspection --------------------------------------------------------------------
    uint8_t memory(int chapter, int row, int column) const { return pageMemory[chapter][row][column]; }
    uint8_t reg(int number) const { return registers[number]; }
    const uint8_t* request(int chapter) const { return requests[chapter]; }
    bool searching(int chapter) const { return pageMemory[chapter][statusRow][statusColumn] & searchingBit; }
    uint8_t pointer() const { return registerPointer; }

private:
    void writeRegister(uint8_t value);
    void startSearch(int chapter);
    void clearChapter(int chapter);
    void moveOn();
    bool matches(int chapter, const DecodedPacket& header) const;
    void finishCapture(int chapter);

    uint8_t registers[16] = {};
    uint8_t registerPointer = 0;
    bool expectPointer = false;
    int requestPosition = 0;  // next byte of the request data after register 2
    uint8_t requests[chapters][8] = {};
    uint8_t pageMemory[chapters][rows][columns];
    bool requested[chapters] = {};     // request data has been written since power-on
    bool capturing[chapters] = {};     // the chapter takes the rows of its magazine
    uint32_t rowsSeen[chapters] = {};  // rows 1-23 received since the header
    int captureMagazine[chapters] = {};
    bool videoGood = true, textGood = true;
};

}  // namespace cardemu
