// Demultiplexing the teletext of a one-hour DVB recording of the demo broadcast: the packet
// filter, the PES reassembly and libzvbi's demultiplexer, as the card works the stream off
// slot by slot. Reports the processing time as a share of the broadcast time (cpu_percent:
// 100 is one core kept busy at real time).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "cardemu/packet_source.h"
#include "demo/demo_service.h"
#include "ts_writer.h"

namespace {

std::tm december(uint64_t micros) {
    std::tm t{};
    t.tm_year = 96;
    t.tm_mon = 11;
    t.tm_mday = 7;
    t.tm_hour = 18;
    t.tm_min = int(micros / 60'000'000 % 60);
    t.tm_sec = int(micros / 1'000'000 % 60);
    return t;
}

constexpr double packetsPerSecond = 800;  // 50 fields of 16 lines
constexpr int seconds = 3600;

// One hour of the demo broadcast as a transport stream in a scratch file.
std::string writeRecording() {
    char pattern[] = "/tmp/kq-dvb-bench-XXXXXX";
    const std::string folder = ::mkdtemp(pattern);
    const std::string path = folder + "/hour.ts";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    demo::DemoService service(december);
    std::string out;
    tstest::TsWriter writer(out);
    cardemu::Packet frame[32];
    uint64_t slot = 0;
    for (int f = 0; f < seconds * 25; ++f) {
        size_t lines = 0;
        for (int i = 0; i < 32; ++i, ++slot)
            if (service.nextPacket(frame[lines], uint64_t(double(slot) * 1e6 / packetsPerSecond))) ++lines;
        writer.frame(frame, lines);
        if (out.size() > (1 << 20)) {
            std::fwrite(out.data(), 1, out.size(), file);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), file);
    std::fclose(file);
    return path;
}

void oneHourRecording(benchmark::State& state) {
    const std::string path = writeRecording();
    for (auto _ : state) {
        std::string error;
        auto source = cardemu::openTsSource(path, &error);
        if (!source) {
            state.SkipWithError(error.c_str());
            break;
        }
        const std::clock_t start = std::clock();
        uint64_t sent = 0;
        cardemu::Packet packet;
        for (uint64_t slot = 0; slot < uint64_t(seconds * packetsPerSecond); ++slot)
            if (source->nextPacket(packet, uint64_t(double(slot) * 1e6 / packetsPerSecond))) ++sent;
        const double processing = double(std::clock() - start) / CLOCKS_PER_SEC;
        state.counters["cpu_percent"] = 100.0 * processing / seconds;
        state.counters["broadcast_s"] = seconds;
        state.counters["lines_sent"] = double(sent);
        state.counters["recording_MB"] = double(std::filesystem::file_size(path)) / 1e6;
    }
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(path).parent_path(), ec);
}
BENCHMARK(oneHourRecording)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
