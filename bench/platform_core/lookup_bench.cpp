// Opening files in a full directory (a page store of 1000 pages) and searching it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/drives.h"
#include "win/dos.h"

namespace {

// Builds a scratch drive whose page folder holds 1000 numbered files plus one with mixed capitals,
// and deletes it at program exit. Even i get an X in front of the name, odd i do not.
struct PageStore {
    PageStore() {
        char templ[] = "/tmp/kq-bench-XXXXXX";
        root = ::mkdtemp(templ);
        std::filesystem::create_directories(root / "KQ_DATEN/KQ_SEITE");
        for (int i = 0; i < 1000; ++i) {
            char name[16];
            // i = 1 gives 101_1.pag, the file openAsTyped asks for. From i = 800 the first number
            // starts again at 100, and the second part keeps the names distinct: i = 0 gives
            // 100_0, i = 800 gives 100_3.
            std::snprintf(name, sizeof name, "%03d_%d.pag", 100 + i % 800, i / 800 + i % 7);
            std::ofstream(root / "KQ_DATEN/KQ_SEITE" / (i % 2 ? std::string(name) : "X" + std::string(name)),
                          std::ios::binary)
                << "x";
        }
        std::ofstream(root / "KQ_DATEN/KQ_SEITE/Mixed.Pag") << "x";
        platform::drives::setMap({{'C', root.string()}});
    }
    ~PageStore() { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

// Built on the first call and then shared, so the benchmarks call it before their timed loop to
// keep the setup out of the measurement.
PageStore& store() {
    static PageStore s;
    return s;
}

void openAsTyped(benchmark::State& state) {
    store();
    for (auto _ : state) {
        dos::FILE* f = dos::fopen("\\kq_daten\\kq_seite\\101_1.PAG", "rb");
        benchmark::DoNotOptimize(f);
        if (f) dos::fclose(f);
    }
}
BENCHMARK(openAsTyped);

void openMixedCase(benchmark::State& state) {
    store();
    for (auto _ : state) {
        dos::FILE* f = dos::fopen("\\kq_daten\\kq_seite\\mixed.pag", "rb");
        benchmark::DoNotOptimize(f);
        if (f) dos::fclose(f);
    }
}
BENCHMARK(openMixedCase);

void lookUpMissing(benchmark::State& state) {
    store();
    // The store creates no file of this name, so each call measures a miss.
    for (auto _ : state) benchmark::DoNotOptimize(dos::access("\\kq_daten\\kq_seite\\fehlt.pag", 0));
}
BENCHMARK(lookUpMissing);

void searchAll(benchmark::State& state) {
    store();
    for (auto _ : state) {
        dos::ffblk block;
        int n = 0;
        for (int r = dos::findfirst("\\kq_daten\\kq_seite\\*.pag", &block, 0); r == 0; r = dos::findnext(&block)) ++n;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(searchAll);

}  // namespace

BENCHMARK_MAIN();
