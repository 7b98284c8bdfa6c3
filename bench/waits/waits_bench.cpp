// What waiting for the broadcast costs the processor, on the real clock: the page dialog
// fetching pages of the demo broadcast, the page dialog waiting for a page that is never sent
// until Cancel, and a whole demo acquisition. Each reports processor time as a share of the
// wall time (cpu_percent: 100 is one core) and how often the program's thread woke up from a
// sleep (wakeups_per_s), beside the broadcast time of the pages. The floor of the two, measured
// in the same run: a loop that does nothing but sleep in steps of 20 ms, as often as a wait
// that looked at its queue every 20 ms woke.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/framework/dialog_base.h"
#include "card/card_config.h"
#include "cardemu/emulated_card.h"
#include "demo/demo_service.h"
#include "demo_acquisition.h"
#include "pages/dialogs/page_dialog.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/ports.h"
#include "user_control.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// The pauses of a fetch before and after its wait.
constexpr double pause = 1000;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Processor time of the whole process (user and system), in seconds.
double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// How often the calling thread has given up the processor of its own accord: each sleep or
// blocking wait that ended, so each time the program was woken.
long wakeups() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// Processor share of wall time and wake-ups a second over a stretch of work.
class Meter {
public:
    Meter() : wallStart(Clock::now()), cpuStart(processorSeconds()), wakeupsStart(wakeups()) {}
    double wall() const { return secondsSince(wallStart); }
    double cpuPercent() const { return 100.0 * (processorSeconds() - cpuStart) / wall(); }
    double wakeupsPerSecond() const { return double(wakeups() - wakeupsStart) / wall(); }
    // Both into the benchmark's counters.
    void report(benchmark::State& state) const {
        state.counters["cpu_percent"] = cpuPercent();          // goal of a wait: <= 0.5
        state.counters["wakeups_per_s"] = wakeupsPerSecond();  // goal of a wait: <= 60
    }

private:
    Clock::time_point wallStart;
    double cpuStart;
    long wakeupsStart;
};

// The floor of a wait that looks at its queue every 20 ms: `seconds` of nothing but sleeps of
// 20 ms.
void sleepLoopFloor(benchmark::State& state, double seconds) {
    Meter meter;
    while (meter.wall() < seconds) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    state.counters["sleep_loop_cpu_percent"] = meter.cpuPercent();
    state.counters["sleep_loop_wakeups_per_s"] = meter.wakeupsPerSecond();
}

std::tm hostLocalTime(uint64_t) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// The demo card on the ports. It notes when chapter 0 is asked for a page, so that the
// broadcast time of a requested page (request to the packet that brought it) can be told
// apart from the time the program took to notice it.
class WatchedCard : public platform::ports::Backend {
public:
    WatchedCard()
        : card(std::make_unique<demo::DemoService>(hostLocalTime), [] { return platform::clock::nowMicros(); }) {}
    BYTE read(WORD port) override {
        const BYTE value = card.read(port);
        const bool searching = card.chip().searching(0);
        if (searching && !wasSearching) requested = platform::clock::nowMicros();
        // The packet that brought the page may have been due a fraction of a packet before
        // the request was written, as the card works the broadcast off at each transfer.
        if (!searching && wasSearching) arrivals.push_back((double(card.foundMicros(0)) - double(requested)) / 1000.0);
        wasSearching = searching;
        return value;
    }
    cardemu::EmulatedCard card;
    bool wasSearching = false;
    uint64_t requested = 0;
    std::vector<double> arrivals;  // ms from each request to the packet that brought the page
};

// A scratch drive C with the page folders, the demo card on the real clock, the page dialog.
class PageDialogBench {
public:
    PageDialogBench() {
        char pattern[] = "/tmp/kq-bench-waits-XXXXXX";
        root = ::mkdtemp(pattern);
        for (const char* folder : {"C/kq_daten/kq_seite", "C/kq_daten/kq_text"}) fs::create_directories(root / folder);
        platform::drives::setMap({{'C', (root / "C").string()}});
        platform::clock::useReal();
        programInstance = 1;
        registerPageDialogTemplate(programInstance);
        portBase = 0x300;
        waitCount = 0;
        card = std::make_shared<WatchedCard>();
        platform::ports::install(card);
    }
    ~PageDialogBench() {
        platform::setIdleHook({});
        platform::setMessageBoxHook({});
        platform::resetWindows();
        platform::ports::install(nullptr);
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Runs the dialog: `idle` is called whenever it waits for input, with the dialog; it
    // returns false to close the dialog.
    void run(const std::function<bool(PageDialog&)>& idle) {
        PageDialog dialog;
        platform::setIdleHook([&](bool blocking) {
            if (!blocking || !dialog.hwnd) return;
            if (!idle(dialog)) PostMessage(dialog.hwnd, WM_COMMAND, IDCANCEL, 0);
        });
        runModal(0, &dialog);
        platform::setIdleHook({});
    }

    // Types the page and subpage numbers and presses Start.
    static void request(PageDialog& dialog, const char* page, const char* subpage = "") {
        SetDlgItemText(dialog.hwnd, PageDialog::pageField, page);
        SetDlgItemText(dialog.hwnd, PageDialog::subpageField, subpage);
        EnableWindow(GetDlgItem(dialog.hwnd, PageDialog::startButton), TRUE);
        PostMessage(dialog.hwnd, WM_COMMAND, PageDialog::startButton, 0);
    }
    // Storing the pages, not showing them: no fonts needed.
    static void storeOnly(PageDialog& dialog) {
        CheckDlgButton(dialog.hwnd, PageDialog::storeBox, BST_CHECKED);
        CheckDlgButton(dialog.hwnd, PageDialog::showBox, BST_UNCHECKED);
    }

    fs::path root;
    std::shared_ptr<WatchedCard> card;
};

// Fetching pages of the demo broadcast one after the other: request, a pause of 1 s, the
// wait, a pause of 1 s, the read. Subpages of the demo come every 4 s, so most waits are real
// ones. broadcast_ms is the time from the request to the packet that brought the page;
// noticed_ms how long after that (or after the first pause, when the page came during it)
// the dialog had it, beside fetch_ms, the whole fetch as the user waits for it.
void pageFetches(benchmark::State& state) {
    struct Request {
        const char* page;
        const char* subpage;
    };
    const Request requests[] = {{"432", "2"}, {"442", "1"}, {"100", ""}, {"432", "1"},
                                {"110", "2"}, {"442", "2"}, {"160", ""}, {"432", "3"}};
    for (auto _ : state) {
        PageDialogBench bench;
        std::vector<double> fetches;
        size_t next = 0;
        Clock::time_point started;
        Meter meter;
        bench.run([&](PageDialog& dialog) {
            if (next == 0) PageDialogBench::storeOnly(dialog);
            if (next > 0) fetches.push_back(1000.0 * secondsSince(started));
            if (next == std::size(requests)) return false;
            started = Clock::now();
            PageDialogBench::request(dialog, requests[next].page, requests[next].subpage);
            ++next;
            return true;
        });
        meter.report(state);
        const std::vector<double>& arrivals = bench.card->arrivals;
        if (arrivals.size() != fetches.size()) {
            state.SkipWithError("not every page arrived");
            continue;
        }
        double fetch = 0, broadcast = 0, noticed = 0;
        for (size_t i = 0; i < fetches.size(); ++i) {
            fetch += fetches[i];
            broadcast += arrivals[i];
            noticed += fetches[i] - pause - std::max(pause, arrivals[i]);
        }
        const double n = double(fetches.size());
        state.counters["fetch_ms"] = fetch / n;
        state.counters["broadcast_ms"] = broadcast / n;
        state.counters["noticed_ms"] = noticed / n;
    }
}
BENCHMARK(pageFetches)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Waiting for a page that is never broadcast, until the person presses Cancel after five
// seconds. The press arrives as input does, whenever the program next looks at the queue;
// cancel_ms is the time from the press to the end of the wait. The processor share and the
// wake-ups are those of the wait, from the request to the message that the transfer was
// cancelled.
void pageNeverSent(benchmark::State& state) {
    for (auto _ : state) {
        PageDialogBench bench;
        bool requested = false;
        Clock::time_point pressed;
        std::optional<Meter> meter;
        platform::setMessageBoxHook([&](const platform::MessageBoxInfo&) {
            state.counters["cancel_ms"] = 1000.0 * secondsSince(pressed);
            if (meter) meter->report(state);
            return IDOK;
        });
        bench.run([&](PageDialog& dialog) {
            if (requested) return false;
            requested = true;
            PageDialogBench::storeOnly(dialog);
            PageDialogBench::request(dialog, "999");
            const HWND hwnd = dialog.hwnd;
            pressed = Clock::now() + std::chrono::seconds(5);
            QTimer::singleShot(5000, Qt::PreciseTimer, [hwnd] { PostMessage(hwnd, WM_COMMAND, IDCANCEL, 0); });
            meter.emplace();
            return true;
        });
        sleepLoopFloor(state, 2.0);
        state.counters["wakeups_per_sleep_loop"] =
            state.counters["wakeups_per_s"] / state.counters["sleep_loop_wakeups_per_s"];
        state.counters["cpu_per_sleep_loop"] = state.counters["cpu_percent"] / state.counters["sleep_loop_cpu_percent"];
    }
}
BENCHMARK(pageNeverSent)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A whole acquisition of the demo broadcast: every exchange page with its subpages, the
// parse, the merge and the save.
void wholeAcquisition(benchmark::State& state) {
    for (auto _ : state) {
        const std::string drive = demoacquisition::prepareDrive();
        platform::clock::useReal();
        demoacquisition::installCard(std::make_unique<demo::DemoService>(hostLocalTime));
        Meter meter;
        const int result = demoacquisition::runAcquisition();
        meter.report(state);
        if (result != 1) state.SkipWithError("the acquisition did not end with 1");
        demoacquisition::removeCard();
        demoacquisition::removeDrive(drive);
    }
}
BENCHMARK(wholeAcquisition)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
