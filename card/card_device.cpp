/*
 * Clocks an I2C bus by hand through single port reads and builds the decoder chip's operations on
 * it. Chip operations go through writeRegisters and readTransfer, which frame their bytes with
 * busStart and busStop; each line change ends in strobe. A transfer returns 1, or 0 after a
 * missing acknowledge, and then still releases the bus with a stop. Bytes from the chip land in
 * receiveBuffer, so the next read overwrites them.
 */
#include "card_device.h"

#include <cstring>

#include "card_config.h"
#include "win/kernel.h"
#include "win/ports.h"
#include "win/user.h"

namespace {

// Reads TOOLHELP's clock; on failure tells the user once per failed reading.
bool readTimer(DWORD& milliseconds) {
    TIMERINFO info{};
    info.dwSize = 12;
    if (TimerCount(&info)) {
        milliseconds = info.dwmsSinceStart;
        return true;
    }
    MessageBox(GetFocus(), "Timer erfolglos!", "Meldung", MB_ICONSTOP);
    milliseconds = 0;
    return false;
}

}  // namespace

DWORD elapsedMilliseconds() {
    DWORD ms;
    readTimer(ms);
    return ms;
}

void waitMilliseconds(DWORD n) {
    DWORD start;
    if (!readTimer(start)) return;
    // The sum may wrap: a start of 0xFFFFFFC0 plus 100 gives 0x24, and a reading of 0xFFFFFFF0
    // then leaves 52.
    const DWORD end = start + n;
    // Sleeps before each reading but the first, so that the clock is read once a wake-up.
    for (DWORD left = n; left > 0;) {
        Sleep(left);
        DWORD now;
        if (!readTimer(now)) return;  // a dead timer would never let the wait end
        // Signed distance, so that the wait also ends across the 32-bit wrap of the clock.
        const int32_t rest = int32_t(end - now);
        left = rest > 0 ? DWORD(rest) : 0;
    }
}

void waitTicks(DWORD n) {
    const DWORD start = GetTickCount();
    // The unsigned difference holds across the wrap: from 0xFFFFFFF0 to 0x10 it is 32.
    for (DWORD elapsed = 0; elapsed < n; elapsed = GetTickCount() - start) Sleep(n - elapsed);
}

// ---- bus ------------------------------------------------------------------------------

void CardDevice::busDelay(WORD count) {
    // The bus timing is this loop and nothing else; volatile keeps every step.
    volatile WORD i = 0;
    while (i < count) i = WORD(i + 1);
}

// Without a port base bit 0 reads as 1, so writeBusByte sees no acknowledge and a transfer fails
// at its address byte.
void CardDevice::strobe(WORD offset) { lastPortValue = portBase != 0 ? inp(WORD(portBase + offset)) : 0xFF; }

void CardDevice::sclHigh() {
    strobe(0);
    busDelay(WORD(waitCount));
}
void CardDevice::sclLow() {
    strobe(1);
    busDelay(WORD(waitCount));
}
void CardDevice::sdaHigh() {
    strobe(2);
    busDelay(WORD(waitCount));
}
void CardDevice::sdaLow() {
    strobe(3);
    busDelay(WORD(waitCount));
}

WORD CardDevice::sampleSda() {
    strobe(2);
    return lastPortValue & 1;
}

// A start is the data line falling while the clock is high, so both lines must be released on
// entry, as busStop leaves them.
void CardDevice::busStart() {
    sdaLow();
    sclLow();
}

void CardDevice::busStop() {
    sdaLow();
    sclHigh();
    sdaHigh();
}

// Sends the highest bit first and changes data only while the clock is low; a change under a high
// clock would be a start or stop. The ninth clock finds the data line released, so that the chip
// can pull it low to acknowledge.
WORD CardDevice::writeBusByte(BYTE value) {
    for (int bit = 7; bit >= 0; --bit) {
        if (value >> bit & 1) sdaHigh();
        else sdaLow();
        sclHigh();
        sclLow();
    }
    sdaHigh();
    sclHigh();
    const WORD level = sampleSda();
    sclLow();
    return level == 0 ? 1 : 0;
}

BYTE CardDevice::readBusByte(WORD last) {
    sdaHigh();
    sclLow();
    BYTE mask = 0x80, value = 0;
    for (int i = 0; i < 8; ++i) {
        sclHigh();
        if (sampleSda() == 1) value |= mask;
        sclLow();
        mask >>= 1;
    }
    // Withholding the acknowledge after the last byte makes the chip let go of the data line,
    // which busStop needs to form the stop.
    if (last == 1) sdaHigh();
    else sdaLow();
    sclHigh();
    sclLow();
    sdaHigh();
    return value;
}

WORD CardDevice::writeTransfer(BYTE address, WORD count, const BYTE* bytes) {
    busStart();
    if (!writeBusByte(address)) {
        busStop();
        return 0;
    }
    for (WORD i = 0; i < count; ++i) {
        if (!writeBusByte(bytes[i])) {
            busStop();
            return 0;
        }
    }
    busStop();
    return 1;
}

WORD CardDevice::readTransfer(BYTE address, WORD count, char* destination, size_t capacity) {
    if (count >= capacity) return 0;
    const size_t length = strnlen(destination, capacity - 1);
    destination[length] = 0;
    // With count 5 and the text "ab", three blanks go in front; a text longer than count keeps its
    // tail behind the bytes read.
    if (length < count) {
        const size_t shift = count - length;
        std::memmove(destination + shift, destination, length + 1);
        std::memset(destination, ' ', shift);
    }
    busStart();
    if (!writeBusByte(address)) {
        busStop();
        return 0;
    }
    sdaHigh();
    for (WORD i = 1; i <= count; ++i) destination[i - 1] = char(readBusByte(i == count ? 1 : 0));
    busStop();
    return 1;
}

// ---- decoder chip -----------------------------------------------------------------------

WORD CardDevice::writeRegisters(BYTE firstRegister, const BYTE* data, WORD count) {
    BYTE bytes[16];
    // The register number takes one byte, so at most 15 data bytes fit.
    if (count + 1u > sizeof bytes) return 0;
    bytes[0] = firstRegister;
    if (count) std::memcpy(bytes + 1, data, count);
    return writeTransfer(chipWriteAddress, WORD(count + 1), bytes);
}

WORD CardDevice::writeRegisters(BYTE firstRegister, std::initializer_list<BYTE> data) {
    return writeRegisters(firstRegister, data.begin(), WORD(data.size()));
}

// Page 432 with subpage 2 gives 0x1C 0x13 0x12 0x10 0x10 0x10 0x12. Magazine 8 is sent as 0, so
// page 800 begins with 0x18.
WORD CardDevice::requestPage(WORD chapter, WORD page, WORD subpage) {
    const int p = page / 100;
    const int q = (page - 100 * p) / 10;
    const int r = page - 100 * p - 10 * q;
    const int magazine = p == 8 ? 0 : p;
    pageRequestData[0] = BYTE(0x18 + magazine);
    pageRequestData[1] = BYTE(0x10 + q);
    pageRequestData[2] = BYTE(0x10 + r);
    if (subpage == 0) {
        pageRequestData[3] = pageRequestData[4] = pageRequestData[5] = pageRequestData[6] = 0x00;
    } else {
        pageRequestData[3] = 0x10;
        pageRequestData[4] = 0x10;
        pageRequestData[5] = BYTE(0x10 + subpage / 10);
        pageRequestData[6] = BYTE(0x10 + subpage % 10);
    }
    BYTE request[1 + pageRequestSize];
    request[0] = BYTE(chapter * 16);
    std::memcpy(request + 1, pageRequestData, pageRequestSize);
    if (!writeRegisters(2, request, sizeof request)) return 0;
    return writeRegisters(8, {BYTE(chapter), 0x00, 0x01, 0x4D, BYTE(0x30 + chapter)});
}

WORD CardDevice::isPageReceived(WORD chapter) {
    if (!writeRegisters(8, {BYTE(chapter), 25, 9})) return 0;
    if (!readTransfer(chipReadAddress, 1, receiveBuffer, sizeof receiveBuffer)) return 0;
    // A clear bit 0x20 means the page is there. The 0 of a failed transfer looks the same to a
    // polling caller as a page still missing.
    return (BYTE(receiveBuffer[0]) & 0x20) == 0 ? 1 : 0;
}

// Register 1 holds 0x24 only for the read; each way out writes 0x04 back.
WORD CardDevice::readPageMemory(WORD chapter, WORD row, WORD column, WORD count) {
    writeRegisters(1, {0x24});
    if (!writeRegisters(8, {BYTE(chapter), BYTE(row), BYTE(column)})) {
        writeRegisters(1, {0x04});
        return 0;
    }
    if (!readTransfer(chipReadAddress, count, receiveBuffer, sizeof receiveBuffer)) {
        writeRegisters(1, {0x04});
        return 0;
    }
    writeRegisters(1, {0x04});
    return 1;
}

WORD CardDevice::clearChapter(WORD chapter) {
    if (!writeRegisters(8, {BYTE(0x08 + chapter)})) return 0;
    // Blocks the caller, so clearPageMemory takes at least 800 ms when all eight writes succeed.
    waitTicks(100);
    return 1;
}

WORD CardDevice::clearPageMemory() {
    WORD result = 0;
    for (WORD chapter = 0; chapter < 8; ++chapter) result = clearChapter(chapter);
    return result;
}

// Leaves register 0 at 0x01; the caller resets it, as CardTestDialog does after a successful read.
WORD CardDevice::readSignalStatus() {
    if (!writeRegisters(0, {0x01})) return 0;
    if (!writeRegisters(1, {0x04})) return 0;
    // Carries no data: it only selects the register that the read then starts from.
    if (!writeRegisters(11)) return 0;
    return readTransfer(chipReadAddress, 1, receiveBuffer, sizeof receiveBuffer);
}
