/*
 * Builds a one-drive world with a one-day data file, plugs an emulated card into the ports and
 * drives the modal acquisition dialog from two hooks until it closes. Drive map, clock, port
 * backend and hooks are global, so runs cannot overlap. The drive comes first, since it switches
 * to the virtual clock and registers the dialogs; then the card, then the run, and the two
 * removals last. Each port read moves the clock from which the card takes its time.
 */
#include "demo_acquisition.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

#include "app/framework/dialog_base.h"
#include "app/state/config.h"
#include "app/state/last_day.h"
#include "card/card_config.h"
#include "cardemu/emulated_card.h"
#include "demo/demo_securities.h"
#include "demo/demo_service.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/ports.h"
#include "quotes/acquisition/dialogs/acquisition_dialog.h"
#include "quotes/acquisition/dialogs/acquisition_dialogs.h"
#include "quotes/database/data_file.h"
#include "text/text.h"
#include "user_control.h"

namespace demoacquisition {
namespace {

class BusCard : public platform::ports::Backend {
public:
    explicit BusCard(std::unique_ptr<cardemu::PacketSource> source)
        : card(std::move(source), [] { return platform::clock::nowMicros(); }) {}
    BYTE read(WORD port) override {
        // The clock moves before the card answers, so each read sees the new time; 50,000 reads
        // make one virtual second.
        platform::clock::advanceMicros(20);
        return card.read(port);
    }
    cardemu::EmulatedCard card;
};

// Fills with blanks up to the width, and cuts a longer name: three letters at width 20 get 17
// blanks.
std::string padded(const char* name, size_t width) {
    std::string text = name;
    text.resize(width, ' ');
    return text;
}

}  // namespace

// The argument is ignored; the time comes from the program's clock at the moment of the call.
std::tm virtualLocalTime(uint64_t) {
    const std::time_t now = platform::clock::localNow();
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

std::string prepareDrive() {
    char templ[] = "/tmp/kq-acquisition-XXXXXX";
    std::string root = ::mkdtemp(templ);
    std::filesystem::create_directories(root + "/kq_daten/muenchen/protokol");
    platform::drives::setMap({{'C', root}});
    platform::clock::useVirtual();
    programInstance = 1;
    registerDialogs(programInstance, acquisitionDialogs());
    portBase = 0x300;
    waitCount = 0;
    const char* start[15] = {"433", "436", "441", "432", "440", "442", "435", "437",
                             "439", "438", "434", "",    "***", "***", "***"};
    for (int i = 0; i < 15; ++i) std::snprintf(exchangePageTable[i], 5, "%s", start[i]);

    // The starter securities with the prices of the day before, numbered in broadcast order.
    struct Known {
        std::string key;
        SecurityEntry entry;
        Price price;
    };
    std::vector<Known> known;
    int16_t number = 0;
    for (const demo::DemoSecurity& s : demo::demoSecurities()) {
        // Counted before the starter check, so securities left out still use up a number: if the
        // second is skipped, the next one gets 3. The merge data thus keeps gaps in its numbering.
        ++number;
        if (!s.inStarterData) continue;
        Known k;
        k.key = padded(s.name, 20) + std::string(s.marketCode, 4);
        kq::bytes::setText(k.entry.name, padded(s.name, 20).c_str());
        kq::bytes::setText(k.entry.text, "***********");
        kq::bytes::setText(k.entry.marketCode, std::string(s.marketCode, 4).c_str());
        kq::bytes::setText(k.entry.currency, "DM ");
        k.entry.number = number;
        k.price = demo::demoPrice(s, 1996, 5, 14);
        k.entry.high = k.entry.low = k.price;
        k.entry.highDate = k.entry.lowDate = 19960514;
        known.push_back(k);
    }
    DataFile file;
    file.tables.markets.push_back({});
    kq::bytes::setText(file.tables.markets[0].name, "Alle");
    file.tables.dates = {19960514};
    // Two orders are needed: the securities table is sorted by name and market code, while
    // rowNumbers and rows stay in broadcast order and must match index by index. Each row holds
    // one price because there is one date.
    std::vector<Known> byName = known;
    std::sort(byName.begin(), byName.end(),
              [](const Known& a, const Known& b) { return nameOrder(a.key.c_str(), b.key.c_str()) < 0; });
    for (const Known& k : byName) file.tables.securities.push_back(k.entry);
    LastDayTable& lastDay = *lastDayTableFor("mn");
    // The table is global, so entries from an earlier call have to go first.
    lastDay.entries.clear();
    for (const Known& k : known) {
        file.tables.rowNumbers.push_back(k.entry.number);
        file.rows.push_back({k.price});
        lastDay.entries.push_back({k.entry.number, k.price});
    }
    file.tables.freeNumbers = {int16_t(number + 1)};
    writeDataFile("\\kq_daten\\muenchen\\mn_daten.qxs", file);
    return root;
}

void removeDrive(const std::string& folder) {
    // With an error code the removal does not throw when the folder is missing or cannot be
    // deleted.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

void installCard(std::unique_ptr<cardemu::PacketSource> source) {
    platform::ports::install(std::make_shared<BusCard>(std::move(source)));
}
void installDemoCard() { installCard(std::make_unique<demo::DemoService>(virtualLocalTime)); }
void removeCard() { platform::ports::install(nullptr); }

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdelete-non-virtual-dtor"
int runAcquisition(const std::function<void(AcquisitionDialog&, int row)>& during,
                   const std::function<void(AcquisitionDialog&)>& waiting,
                   const std::function<void(const std::string& text)>& boxShown) {
    auto dialog = std::make_unique<AcquisitionDialog>();
    if (during) dialog->merge.rowCopied = [&](int row) { during(*dialog, row); };
    bool started = false;
    platform::setIdleHook([&](bool blocking) {
        if (!blocking) {
            if (waiting && dialog->hwnd) waiting(*dialog);
            return;
        }
        if (started || !dialog->hwnd) return;
        // Set before sending, because SendMessage runs the button's handler before it returns and
        // the hook can be entered again during the run; without it Start could be pressed twice.
        started = true;
        SendMessage(dialog->hwnd, WM_COMMAND, AcquisitionDialog::startButton,
                    MAKELPARAM(GetDlgItem(dialog->hwnd, AcquisitionDialog::startButton), BN_CLICKED));
    });
    // OK to the television reminder and the success message, Yes to the question.
    platform::setMessageBoxHook([&](const platform::MessageBoxInfo& info) {
        if (boxShown) boxShown(info.text);
        // The mask drops icon and default-button bits, so a Yes/No box with a question icon (0x24)
        // still compares as 4.
        return (info.flags & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
    });
    const int result = runModal(0, dialog.get());
    // Both hooks refer to locals of this function and must not outlive it.
    platform::setIdleHook({});
    platform::setMessageBoxHook({});
    return result;
}
#pragma GCC diagnostic pop

}  // namespace demoacquisition
