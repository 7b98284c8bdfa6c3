// The built-in demo broadcast: a small BAYERNTEXT service with the index page 100, news
// (110 with two subpages, 111), weather (160) and the Munich exchange pages 432 to 442 with
// the day's quotes of the fictional securities (demo_securities.h), in the line layouts of
// the real pages. German national option, serial magazine mode.
//
// The cycle has a fixed length (default 4/3 s: all pages once, the rest filled with the
// index page), so that a read a whole number of seconds after a page was found never
// meets that page half sent. A page with several subpages shows the next subpage every
// `cyclesPerSubpage` cycles (default 3, i.e. every 4 s); its counter "n/m" stands in row 1,
// columns 35 to 39, with the "/" in column 37. The exchange pages carry the date in row 4:
// day in columns 27-28, month in columns 30-31.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "cardemu/packet_source.h"

namespace demo {

struct DemoPage {
    int number = 0;  // 100 to 899
    std::vector<std::vector<std::string>>
        subpages;  // per subpage rows 1 to 23 (index 0 = row 1), 40 bytes of 7-bit codes
};

class DemoService : public cardemu::PacketSource {
public:
    using LocalTime = cardemu::LocalTime;

    struct Options {
        double cycleSeconds = 4.0 / 3.0;
        int cyclesPerSubpage = 3;
        double packetsPerSecond = 800;
    };

    explicit DemoService(LocalTime localTime);
    DemoService(LocalTime localTime, Options options);

    bool nextPacket(cardemu::Packet& packet, uint64_t microseconds) override;

    // The pages as they are broadcast on a date (for tests and the documentation).
    static std::vector<DemoPage> buildPages(int year, int month, int day);

private:
    void planCycle(uint64_t microseconds);

    LocalTime localTime;
    Options options;
    int cachedDate = -1;
    std::vector<DemoPage> pages;
    std::vector<cardemu::Packet> cycle;
    size_t position = 0;
    uint64_t cycleIndex = 0;
};

}  // namespace demo
