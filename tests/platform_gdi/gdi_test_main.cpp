// A QApplication for the whole run: fonts and dialogs need one.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // A printed file is told on the status line, never to the desktop of whoever runs the tests.
        if (!std::getenv("KQ_TEST_SESSION_BUS"))
            setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kq-no-bus", 1);
        else setenv("DBUS_SESSION_BUS_ADDRESS", std::getenv("KQ_TEST_SESSION_BUS"), 1);
        static int argc = 1;
        static char name[] = "platform_gdi_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }
};

const auto* environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
