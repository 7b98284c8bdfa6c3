#include "card_backend.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "platform/config.h"

namespace cardemu {

namespace {

EmulatedCard::Clock processClock;
DemoService::LocalTime processLocalTime;
std::unique_ptr<EmulatedCard> card;

uint64_t monotonicMicros()
{
    using namespace std::chrono;
    return uint64_t(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

std::tm hostLocalTime(uint64_t)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace

CardSettings cardSettingsFromConfig()
{
    CardSettings s;
    s.source = platform::configValue("card", "source", s.source);
    const std::string base = platform::configValue("card", "base", "300");
    const unsigned long value = std::strtoul(base.c_str(), nullptr, 16);
    if (value > 0 && value <= 0xFFFC) s.base = uint16_t(value);
    const double fields = std::atof(platform::configValue("card", "fields_per_second", "50").c_str());
    if (fields > 0) s.fieldsPerSecond = fields;
    const int lines = std::atoi(platform::configValue("card", "lines_per_field", "16").c_str());
    if (lines > 0) s.linesPerField = lines;
    const int cycles = std::atoi(platform::configValue("card", "subpage_cycles", "3").c_str());
    if (cycles > 0) s.subpageCycles = cycles;
    return s;
}

std::unique_ptr<PacketSource> openSource(const std::string& spec, DemoService::LocalTime localTime,
                                         double packetsPerSecond, int subpageCycles, std::string* error)
{
    if (spec == "demo" || spec.empty()) {
        DemoService::Options options;
        options.packetsPerSecond = packetsPerSecond;
        options.cyclesPerSubpage = subpageCycles;
        return std::make_unique<DemoService>(localTime ? localTime : hostLocalTime, options);
    }
    if (spec.rfind("tti:", 0) == 0) return openTtiDirectory(spec.substr(4), error);
    if (spec.rfind("t42:", 0) == 0) return openT42File(spec.substr(4), error);
    if (error) *error = spec == "none" ? "" : "unknown card source " + spec;
    return nullptr;
}

void setProcessCardClock(EmulatedCard::Clock clock, DemoService::LocalTime localTime)
{
    processClock = std::move(clock);
    processLocalTime = std::move(localTime);
}

EmulatedCard& processCard()
{
    if (!card) {
        const CardSettings s = cardSettingsFromConfig();
        std::string error;
        auto source = openSource(s.source, processLocalTime ? processLocalTime : hostLocalTime,
                                 s.fieldsPerSecond * s.linesPerField, s.subpageCycles, &error);
        CardOptions options;
        options.base = s.base;
        options.fieldsPerSecond = s.fieldsPerSecond;
        options.linesPerField = s.linesPerField;
        card = std::make_unique<EmulatedCard>(std::move(source), processClock ? processClock : monotonicMicros, options);
    }
    return *card;
}

void resetProcessCard() { card.reset(); }

uint8_t emulatedPortRead(uint16_t port) { return processCard().read(port); }

}  // namespace cardemu
