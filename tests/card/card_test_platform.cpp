#include "card_test_platform.h"

#include <chrono>
#include <thread>

#include "cardemu/emulated_card.h"
#include "win/kernel.h"
#include "win/ports.h"
#include "win/user.h"

namespace cardtest {

std::vector<uint16_t> portsRead;
bool recordPorts = false;
std::vector<std::string> messages;

namespace {
cardemu::EmulatedCard* installed = nullptr;
uint64_t virtualMicros = 1'000'000;
bool timerFails = false;
bool realClock = false;

uint64_t monotonic() {
    using namespace std::chrono;
    return uint64_t(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}
}  // namespace

void installCard(cardemu::EmulatedCard* card) { installed = card; }
uint64_t nowMicros() { return realClock ? monotonic() : virtualMicros; }
void advanceMicros(uint64_t micros) { virtualMicros += micros; }
void setMicros(uint64_t micros) { virtualMicros = micros; }
void setTimerFails(bool fails) { timerFails = fails; }
void setRealClock(bool real) { realClock = real; }

}  // namespace cardtest

BYTE inp(WORD port) {
    if (cardtest::recordPorts) cardtest::portsRead.push_back(port);
    return cardtest::installed ? cardtest::installed->read(port) : 0xFF;
}

DWORD GetTickCount() {
    if (!cardtest::realClock) cardtest::virtualMicros += 1000;
    return DWORD(cardtest::nowMicros() / 1000);
}

void Sleep(DWORD milliseconds) {
    if (cardtest::realClock) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    else cardtest::virtualMicros += uint64_t(milliseconds) * 1000;
}

BOOL TimerCount(TIMERINFO* info) {
    if (cardtest::timerFails || !info || info->dwSize != 12) return 0;
    if (!cardtest::realClock) cardtest::virtualMicros += 1000;
    info->dwmsSinceStart = DWORD(cardtest::nowMicros() / 1000);
    info->dwmsThisVM = info->dwmsSinceStart;
    return 1;
}

HWND GetFocus() { return 0; }

int MessageBox(HWND, LPCSTR text, LPCSTR, UINT) {
    cardtest::messages.push_back(text);
    return 1;
}
