// The test program of the application shell: one Qt application for all tests, fresh host
// folders for the platform's settings.
#include <gtest/gtest.h>
#include <QApplication>
#include <cstdlib>
#include <filesystem>

#include "demo/demo_card.h"
#include "platform/printers.h"
#include "temp_folder.h"

int main(int argc, char** argv) {
    const kqtest::TempFolder folder("kq-app-tests");
    const std::filesystem::path& settings = folder.path();
    std::filesystem::create_directories(settings / "config");
    std::filesystem::create_directories(settings / "data");
    setenv("XDG_CONFIG_HOME", (settings / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (settings / "data").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    platform::registerPrinterDrivers();
    demo::registerDemoCard();  // as the program does: the emulated card with the demo broadcast
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
