/*
 * Replaces the global operator new and delete to keep a running total of requested bytes and its
 * highest value. Memory taken directly from malloc is not counted.
 */
#include "heap_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};

}  // namespace

namespace heapcount {

long long live() { return liveBytes.load(); }
long long peak() { return peakBytes.load(); }
void resetPeak() { peakBytes = liveBytes.load(); }

}  // namespace heapcount

// Each block keeps its size in 16 bytes in front of it.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#pragma GCC diagnostic ignored "-Warray-bounds"

void* operator new(std::size_t size) {
    void* p = std::malloc(size + 16);
    if (!p) throw std::bad_alloc();
    *static_cast<std::size_t*>(p) = size;
    // The atomic addition returns this thread's own new total, which is then offered as a peak.
    long long now = liveBytes += (long long)size;
    long long peak = peakBytes.load();
    // A failed exchange reloads peak, so the loop ends once now is stored or another thread has
    // recorded at least as much.
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
    return static_cast<char*>(p) + 16;
}

void operator delete(void* p) noexcept {
    if (!p) return;
    void* base = static_cast<char*>(p) - 16;
    liveBytes -= (long long)*static_cast<std::size_t*>(base);
    std::free(base);
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
