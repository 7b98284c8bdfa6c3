// Renders the teletext page dialog with page 100 of the demo broadcast fetched, shown in its
// colours, to <folder>/page_dialog.png.
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/framework/dialog_base.h"
#include "card/card_config.h"
#include "cardemu/card_ports.h"
#include "cardemu/emulated_card.h"
#include "demo/demo_service.h"
#include "pages/dialogs/page_dialog.h"
#include "pages/dialogs/pages_dialogs.h"
#include "platform/clock.h"
#include "platform/config.h"
#include "platform/drives.h"
#include "platform/ports.h"
#include "platform/printers.h"
#include "print/fonts.h"
#include "print/printer_device.h"
#include "scripted_user.h"
#include "user_control.h"

namespace fs = std::filesystem;

namespace {

// Ignores the time it is handed and reads the platform clock instead, so the demo service follows
// the same clock that main switches to virtual.
std::tm localAt(uint64_t) {
    const std::time_t now = platform::clock::localNow();
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const fs::path out = fs::absolute(argv[1]);
    fs::create_directories(out);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);

    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/kq-shots-pages-XXXXXX";
    const fs::path root = ::mkdtemp(pattern);
    for (const char* folder : {"C/kq_daten/kq_seite", "C/kq_daten/kq_text", "config", "data"})
        fs::create_directories(root / folder);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    platform::drives::setMap({{'C', (root / "C").string()}});
    platform::clock::useVirtual();
    // An ofstream creates no directories, so the parent of the ini file must exist before it is
    // written.
    fs::create_directories(fs::path(platform::winIniPath()).parent_path());
    // The stream is a temporary, closed at the end of this statement; the printer entry is
    // therefore on disk before the printer drivers are registered below.
    std::ofstream(platform::winIniPath(), std::ios::binary)
        << "[windows]\r\ndevice=PDF-Drucker,PDF,PDF:" << (root / "data").string() << "\r\n";

    auto card = std::make_shared<cardemu::EmulatedCard>(std::make_unique<demo::DemoService>(localAt),
                                                        [] { return platform::clock::nowMicros(); });
    platform::ports::install(std::make_shared<cardemu::CardPorts>(card));
    portBase = 0x300;
    waitCount = 0;
    programInstance = 1;
    registerDialogs(programInstance, pagesDialogs());

    int status = 1;
    {
        // The inner block destroys the dialog and the scripted user before the printer, fonts and
        // windows they may use are torn down.
        platform::testing::ScriptedUser user;
        PageDialog dialog;
        user.run([] {
            platform::registerPrinterDrivers();
            createFonts();
            printerDevice = new PrinterDevice();
        });
        // The person asks for page 100 and looks at it once the dialog has it and waits for
        // input again; while it still works, the queue drain inside its handler is passed by.
        std::function<void()> look = [&] {
            QWidget* window = platform::widgetOf(user.dialog());
            // `status` starts at 1 and turns 0 only when the window was found and the PNG saved.
            // Cancel is clicked either way, so a failed picture still ends the dialog.
            if (window && window->grab().save(QString::fromStdString((out / "page_dialog.png").string()))) status = 0;
            user.click(IDCANCEL);
        };
        user.then([&] { user.type(PageDialog::pageField, "100"); }).then([&] { user.tab(); }).then([&] {
            // `look` is queued before the start button is clicked, so it is already in place when
            // the dialog next waits for input.
            user.thenWhenWaiting(look);
            user.click(PageDialog::startButton);
        });
        user.run([&] { return runModal(0, &dialog); });
    }
    // The device was made with new in the first run above and is owned here; the global is cleared
    // so that nothing later sees a dangling pointer.
    delete printerDevice;
    printerDevice = nullptr;
    deleteFonts();
    platform::resetWindows();
    platform::ports::install(nullptr);
    std::error_code ec;
    // With an error_code the removal does not throw, and a leftover scratch folder does not change
    // the exit status.
    fs::remove_all(root, ec);
    if (status != 0) std::fprintf(stderr, "page_dialog.png could not be written\n");
    return status;
}
