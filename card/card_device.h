// The teletext card: the I2C bus that the program clocks itself through the card's four
// ports, and the operations of the decoder chip behind it.
//
// Ports (every bus action is exactly one byte read of one port; the read is the strobe):
//   portBase + 0  release the clock line          portBase + 1  pull the clock line low
//   portBase + 2  release the data line; bit 0 of the value read is the data line's level
//   portBase + 3  pull the data line low
// The chip answers at 0x22 (write) and 0x23 (read).
//
// CardDevice is the first base of every card dialog; it has no virtual operations, so the
// dialog's DialogBase part keeps its own slots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "win/types.h"

inline constexpr BYTE chipWriteAddress = 0x22;
inline constexpr BYTE chipReadAddress = 0x23;
inline constexpr size_t pageRequestSize = 7;
inline constexpr size_t receiveBufferSize = 1100;

// TOOLHELP's milliseconds since start, 0 when the timer cannot be read ("Timer erfolglos!").
DWORD elapsedMilliseconds();
// Returns once elapsedMilliseconds has reached its value at the call plus n. A timer that
// fails ends the wait instead of waiting for ever. Both waits sleep between their readings of
// the clock for as long as is left, so a wait costs the processor nothing.
void waitMilliseconds(DWORD n);
// Returns once GetTickCount has advanced by at least n since the call.
void waitTicks(DWORD n);

class CardDevice {
public:
    // Fields in the card's own order; the constructor leaves them alone, the operations
    // give them their values.
    WORD lastPortValue;
    BYTE pageRequestData[pageRequestSize];
    char receiveBuffer[receiveBufferSize];

    // ---- bus ---------------------------------------------------------------------------
    void busDelay(WORD count);
    void busStart();
    void busStop();
    WORD writeBusByte(BYTE value);  // 1 when acknowledged
    BYTE readBusByte(WORD last);    // last = 1: the master does not acknowledge
    WORD writeTransfer(BYTE address, WORD count, const BYTE* bytes);
    // Reads count bytes into destination, a text of capacity bytes. The text is first
    // brought to at least count characters by blanks put in front. A count that leaves no
    // room for the text end fails without touching the bus.
    WORD readTransfer(BYTE address, WORD count, char* destination, size_t capacity);

    // ---- decoder chip --------------------------------------------------------------------
    WORD writeRegisters(BYTE firstRegister, const BYTE* data, WORD count);
    WORD writeRegisters(BYTE firstRegister, std::initializer_list<BYTE> data = {});
    WORD requestPage(WORD chapter, WORD page, WORD subpage);
    WORD isPageReceived(WORD chapter);
    WORD readPageMemory(WORD chapter, WORD row, WORD column, WORD count);
    WORD clearChapter(WORD chapter);
    WORD clearPageMemory();
    WORD readSignalStatus();

private:
    // The five port actions. With portBase 0 no read reaches the ports 0 to 3: the lines
    // then read as a card that never answers (data line high).
    void sclHigh();
    void sclLow();
    void sdaHigh();
    void sdaLow();
    WORD sampleSda();
    void strobe(WORD offset);
};
