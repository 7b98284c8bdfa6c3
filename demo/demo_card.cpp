/*
 * Installs a factory that builds a new DemoService with the given packet rate and subpage cycles
 * at each call, then registers the emulated port back-end.
 */
#include "demo_card.h"

#include <memory>

#include "cardemu/card_backend.h"
#include "demo_service.h"

namespace demo {

void registerDemoCard() {
    cardemu::setDemoSource([](cardemu::LocalTime localTime, double packetsPerSecond, int subpageCycles) {
        DemoService::Options options;
        options.packetsPerSecond = packetsPerSecond;
        options.cyclesPerSubpage = subpageCycles;
        return std::make_unique<DemoService>(std::move(localTime), options);
    });
    cardemu::registerPortBackend();
}

}  // namespace demo
