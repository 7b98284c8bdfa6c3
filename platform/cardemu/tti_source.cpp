// A directory of TTI page files (the MRG teletext page format), broadcast in a loop.
//
// A file is lines of a two-letter command, a comma and its arguments:
//   DE,text          description (not sent)
//   PN,mppss         page number: magazine m (1-8), page pp (hex), subpage ss; every PN
//                    after the first starts the next subpage of the same page
//   SC,ssss          subcode of the subpage (hex); without it subpage n gets n in its minutes
//   PS,xxxx          page status (hex): bit 14 erase (C4), bit 6 serial (C11), bits 7-9
//                    national option (C12-C14); without it German in serial mode
//   CT,n,C|T         cycle time (every cycle here sends the next subpage)
//   OL,r,text        row r (1-23) of the subpage; a control code is ESC (0x1B) followed by
//                    the code + 0x40, or the code with its top bit set
//   FL,...           fastext links (not sent)
// Files are taken in name order; each cycle sends every page once, with its next subpage.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "packet_source.h"

namespace cardemu {

namespace {

struct TtiSubpage {
    uint16_t subcode = 0;
    bool hasSubcode = false;
    HeaderControl control;
    std::string rows[24];  // rows 1-23, empty = not sent
};

struct TtiPage {
    int number = 0x1FF;  // magazine and page digits, hex
    std::vector<TtiSubpage> subpages;
    size_t next = 0;
};

std::string decodeRowText(const std::string& text) {
    std::string row;
    for (size_t i = 0; i < text.size() && row.size() < 40; ++i) {
        unsigned char c = (unsigned char)text[i];
        if (c == 0x1B && i + 1 < text.size()) {
            c = (unsigned char)((unsigned char)text[++i] - 0x40);
        }
        row += char(c & 0x7F);
    }
    row.resize(40, ' ');
    return row;
}

bool parseFile(const std::filesystem::path& path, TtiPage& page) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    TtiSubpage* current = nullptr;
    HeaderControl pending;  // a PS before the first PN
    bool sawNumber = false;
    auto subpage = [&]() -> TtiSubpage& {
        if (!current) {
            page.subpages.emplace_back();
            current = &page.subpages.back();
            current->control = pending;
        }
        return *current;
    };
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        if (line.size() < 3 || line[2] != ',') continue;
        const std::string command = line.substr(0, 2), argument = line.substr(3);
        if (command == "PN") {
            const unsigned value = unsigned(std::strtoul(argument.c_str(), nullptr, 16));
            const int number = int(value >> 8 & 0xFFF);
            if (!sawNumber) {
                page.number = number < 0x100 ? 0x100 : number;
                subpage();  // the first PN names the subpage already begun, if any
            } else {
                const HeaderControl control = current->control;
                page.subpages.emplace_back();
                current = &page.subpages.back();
                current->control = control;
            }
            sawNumber = true;
        } else if (command == "SC") {
            subpage().subcode = uint16_t(std::strtoul(argument.c_str(), nullptr, 16) & 0x3F7F);
            subpage().hasSubcode = true;
        } else if (command == "PS") {
            const unsigned status = unsigned(std::strtoul(argument.c_str(), nullptr, 16));
            HeaderControl control;
            control.erasePage = status & 0x4000;
            control.serialMode = status & 0x0040;
            control.nationalOption = uint8_t(status >> 7 & 7);
            if (current) current->control = control;
            else pending = control;
        } else if (command == "OL") {
            const size_t comma = argument.find(',');
            if (comma == std::string::npos) continue;
            const int row = std::atoi(argument.substr(0, comma).c_str());
            if (row >= 1 && row <= 23) subpage().rows[row] = decodeRowText(argument.substr(comma + 1));
        }
    }
    if (page.subpages.empty()) return false;
    if (page.subpages.size() > 1)
        for (size_t i = 0; i < page.subpages.size(); ++i)
            if (!page.subpages[i].hasSubcode) page.subpages[i].subcode = subcodeOfSubpage(int(i + 1) % 80);
    return true;
}

class TtiDirectory : public PacketSource {
public:
    TtiDirectory(std::vector<TtiPage> pages, LocalTime localTime)
        : pages(std::move(pages)), localTime(std::move(localTime)) {}

    bool nextPacket(Packet& packet, uint64_t microseconds) override {
        if (position >= cycle.size()) {
            planCycle(microseconds);
            position = 0;
        }
        if (cycle.empty()) return false;
        packet = cycle[position++];
        return true;
    }

private:
    void planCycle(uint64_t microseconds) {
        cycle.clear();
        std::tm local{};
        if (localTime) {
            local = localTime(microseconds);
        } else {
            const std::time_t now = std::time(nullptr);
            localtime_r(&now, &local);
        }
        for (TtiPage& page : pages) {
            const TtiSubpage& sub = page.subpages[page.next];
            page.next = (page.next + 1) % page.subpages.size();
            const int magazine = page.number >> 8;
            const std::string header = teletextRow(headerText(page.number, local, "VIDEOTEXT"));
            cycle.push_back(makeHeaderPacket(magazine, page.number & 0xFF, sub.subcode, sub.control,
                                             reinterpret_cast<const uint8_t*>(header.data())));
            for (int r = 1; r <= 23; ++r)
                if (!sub.rows[r].empty())
                    cycle.push_back(makeRowPacket(magazine, r, reinterpret_cast<const uint8_t*>(sub.rows[r].data())));
        }
    }

    std::vector<TtiPage> pages;
    LocalTime localTime;
    std::vector<Packet> cycle;
    size_t position = 0;
};

}  // namespace

std::unique_ptr<PacketSource> openTtiDirectory(const std::string& hostPath, std::string* error, LocalTime localTime) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(hostPath, ec)) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (entry.is_regular_file() && (ext == ".tti" || ext == ".ttix")) files.push_back(entry.path());
    }
    if (ec) {
        if (error) *error = "cannot read the directory " + hostPath;
        return nullptr;
    }
    std::sort(files.begin(), files.end());
    std::vector<TtiPage> pages;
    for (const auto& file : files) {
        TtiPage page;
        if (parseFile(file, page)) pages.push_back(std::move(page));
    }
    if (pages.empty()) {
        if (error) *error = hostPath + " holds no TTI page";
        return nullptr;
    }
    return std::make_unique<TtiDirectory>(std::move(pages), std::move(localTime));
}

}  // namespace cardemu
