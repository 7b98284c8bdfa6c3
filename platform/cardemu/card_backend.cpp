#include "card_backend.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/clock.h"
#include "platform/config.h"
#include "platform/ports.h"

namespace cardemu {

namespace {

std::weak_ptr<EmulatedCard> lastCard;
DemoSourceFactory demoSource;

// The local time at a moment of the platform clock (a packet is planned a little before or
// after the present when the card works off its backlog).
std::tm platformLocalTime(uint64_t micros) {
    const uint64_t now = platform::clock::nowMicros();
    std::time_t when = platform::clock::localNow();
    if (micros < now) when -= std::time_t((now - micros) / 1'000'000);
    std::tm local{};
    localtime_r(&when, &local);
    return local;
}

// An IN instruction on the ISA bus takes about a microsecond. On the virtual clock every port
// read costs that time, so that a loop that only polls the card (and never reads the tick
// count) still sees the broadcast go on, as it would on the machine.
constexpr uint64_t isaReadMicros = 1;

class EmulatedPorts : public platform::ports::Backend {
public:
    explicit EmulatedPorts(std::shared_ptr<EmulatedCard> card) : card(std::move(card)) {}
    BYTE read(WORD port) override {
        if (platform::clock::isVirtual()) platform::clock::advanceMicros(isaReadMicros);
        return card->read(port);
    }

private:
    std::shared_ptr<EmulatedCard> card;
};

}  // namespace

CardSettings cardSettingsFromConfig() {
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

void setDemoSource(DemoSourceFactory factory) { demoSource = std::move(factory); }

std::unique_ptr<PacketSource> openSource(const std::string& sourceText, LocalTime localTime, double packetsPerSecond,
                                         int subpageCycles, std::string* error) {
    if (sourceText == "demo" || sourceText.empty()) {
        if (demoSource) return demoSource(localTime ? localTime : platformLocalTime, packetsPerSecond, subpageCycles);
        if (error) *error = "no demo broadcast in this program";
        return nullptr;
    }
    if (sourceText.rfind("tti:", 0) == 0)
        return openTtiDirectory(sourceText.substr(4), error, localTime ? localTime : platformLocalTime);
    if (sourceText.rfind("t42:", 0) == 0) return openT42File(sourceText.substr(4), error);
    if (sourceText.rfind("ts:", 0) == 0) return openTsSource(sourceText.substr(3), error);
    if (sourceText.rfind("dvb:", 0) == 0) return openDvbDemux(sourceText.substr(4), error);
    if (sourceText.rfind("tcp:", 0) == 0) return openT42Tcp(sourceText.substr(4), error);
    if (error) *error = sourceText == "none" ? "" : "unknown card source \"" + sourceText + "\"";
    return nullptr;
}

std::shared_ptr<EmulatedCard> makeCardFromConfig() {
    const CardSettings s = cardSettingsFromConfig();
    std::string error;
    auto source = openSource(s.source, platformLocalTime, s.fieldsPerSecond * s.linesPerField, s.subpageCycles, &error);
    if (!source && !error.empty()) std::fprintf(stderr, "kq: Videotext-Quelle: %s\n", error.c_str());
    CardOptions options;
    options.base = s.base;
    options.fieldsPerSecond = s.fieldsPerSecond;
    options.linesPerField = s.linesPerField;
    auto card = std::make_shared<EmulatedCard>(
        std::move(source), [] { return platform::clock::nowMicros(); }, options);
    lastCard = card;
    return card;
}

void registerPortBackend() {
    platform::ports::registerFactory("emulated", [] { return std::make_shared<EmulatedPorts>(makeCardFromConfig()); });
}

std::shared_ptr<EmulatedCard> currentCard() { return lastCard.lock(); }

}  // namespace cardemu
