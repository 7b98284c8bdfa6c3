// The emulated card's speed: raw port reads, a whole page read over the bus, and a page
// wait on the demo broadcast with the real clock.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>

#include "card/card_config.h"
#include "card/card_device.h"
#include "cardemu/card_ports.h"
#include "cardemu/emulated_card.h"
#include "demo/demo_service.h"
#include "platform/clock.h"
#include "platform/ports.h"
#include "win/ports.h"
#include "win/user.h"

HWND GetFocus() { return 0; }
int MessageBox(HWND, LPCSTR, LPCSTR, UINT) { return IDOK; }

namespace {

std::tm today(uint64_t) {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return t;
}

std::shared_ptr<cardemu::EmulatedCard> installDemoCard() {
    auto card = std::make_shared<cardemu::EmulatedCard>(std::make_unique<demo::DemoService>(today),
                                                        [] { return platform::clock::nowMicros(); });
    platform::ports::install(std::make_shared<cardemu::CardPorts>(card));
    portBase = 0x300;
    waitCount = 0;
    return card;
}

// Clock and data strobes as a byte read clocks them, straight into the card.
void BM_PortReadsDirect(benchmark::State& state) {
    platform::clock::useReal();
    auto card = installDemoCard();
    const uint16_t pattern[] = {0x302, 0x301, 0x300, 0x302, 0x301, 0x300, 0x302, 0x301};
    uint8_t sink = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1024; ++i) sink ^= card->read(pattern[i & 7]);
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_PortReadsDirect);

// The same through inp() and the platform's back-end dispatch, as the program reads.
void BM_PortReadsThroughInp(benchmark::State& state) {
    platform::clock::useReal();
    auto card = installDemoCard();
    const WORD pattern[] = {0x302, 0x301, 0x300, 0x302, 0x301, 0x300, 0x302, 0x301};
    uint8_t sink = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1024; ++i) sink ^= inp(pattern[i & 7]);
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_PortReadsThroughInp);

// One readPageMemory of 960 bytes with no bus delay.
void BM_ReadPageMemory(benchmark::State& state) {
    platform::clock::useReal();
    auto card = installDemoCard();
    CardDevice device;
    device.writeRegisters(0, {0x00});
    device.writeRegisters(1, {0x04});
    for (auto _ : state) {
        device.receiveBuffer[0] = 0;
        benchmark::DoNotOptimize(device.readPageMemory(0, 0, 0, 960));
    }
}
BENCHMARK(BM_ReadPageMemory)->Unit(benchmark::kMillisecond);

// A page request on the demo broadcast, polled as the dialogs poll, on the real clock.
// broadcast_ms is the time the broadcast took to bring the page (packets sent between the
// request and the find); cpu_ms what the wait cost the processor.
void BM_PageWaitOnDemo(benchmark::State& state) {
    platform::clock::useReal();
    auto card = installDemoCard();
    CardDevice device;
    device.writeRegisters(0, {0x00});
    device.writeRegisters(1, {0x04});
    const WORD pages[] = {432, 436, 440, 442, 100, 160, 437};
    double wall = 0, broadcast = 0, cpu = 0;
    int n = 0;
    for (auto _ : state) {
        const WORD page = pages[n % 7];
        // Leave the page just sent behind, so that every wait is a real one.
        waitTicks(200);
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        device.requestPage(1, page, 0);
        const uint64_t sentBefore = card->packetsDelivered();
        while (!device.isPageReceived(1)) waitTicks(2);
        const uint64_t sentAfter = card->packetsDelivered();
        cpu += double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC;
        wall += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        broadcast += double(sentAfter - sentBefore) * card->packetMicros() / 1000.0;
        ++n;
    }
    state.counters["wall_ms"] = wall / n;
    state.counters["broadcast_ms"] = broadcast / n;
    state.counters["cpu_ms"] = cpu / n;
}
BENCHMARK(BM_PageWaitOnDemo)->Iterations(14)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
