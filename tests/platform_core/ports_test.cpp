/*
 * Checks which backend answers a port read through inp and how that backend is chosen. A test
 * either installs an object directly, or registers a factory under a name and lets configure pick
 * by environment variable, settings file or default. The chosen backend outlives a single test, so
 * the fixture drops it and clears the variable afterwards.
 */
#include <unistd.h>
#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#endif

#include "fixture.h"
#include "platform/config.h"
#include "platform/ports.h"
#include "win/ports.h"

namespace {

class Recorder : public platform::ports::Backend {
public:
    BYTE read(WORD port) override {
        last = port;
        // Only the low four bits come back, so 0x303 answers 0x03, and no port can answer 0xFF,
        // the value of a read nobody serves.
        return BYTE(port & 0x0F);
    }
    WORD last = 0;
};

class Ports : public ScratchDrives {
protected:
    void TearDown() override {
        ::unsetenv("KQ_CARD_PORT");
        platform::ports::install(nullptr);
        ScratchDrives::TearDown();
    }
};

TEST_F(Ports, InstalledBackendAnswers) {
    auto r = std::make_shared<Recorder>();
    platform::ports::install(r);
    EXPECT_EQ(inp(0x303), 0x03);
    EXPECT_EQ(r->last, 0x303);
}

TEST_F(Ports, ConfigurationPicksTheBackend) {
    auto made = std::make_shared<Recorder>();
    platform::ports::registerFactory("emulated", [made] { return made; });

    EXPECT_EQ(platform::ports::configure(), "emulated");  // the default
    EXPECT_EQ(platform::ports::current(), made);

    put("config/kurslupe/drives.ini", "[Card]\r\nPort=None\r\n");
    EXPECT_EQ(platform::ports::configure(), "none");
    EXPECT_EQ(inp(0x300), 0xFF);

    ::setenv("KQ_CARD_PORT", "emulated", 1);  // the environment overrides the file
    // Drops the "none" backend chosen above; while one is installed, inp would not configure
    // again.
    platform::ports::install(nullptr);
    EXPECT_EQ(inp(0x301), 0x01);  // inp configures on first use

    ::setenv("KQ_CARD_PORT", "parallel", 1);
    EXPECT_EQ(platform::ports::configure(), "none");
    EXPECT_EQ(inp(0x301), 0xFF);
}

TEST_F(Ports, RefusedIsaAccessFloatsHigh) {
#if defined(__x86_64__) || defined(__i386__)
    // Asking for the permission and handing it back touches no port.
    if (::ioperm(0x300, 1, 1) == 0) {
        ::ioperm(0x300, 1, 0);
        GTEST_SKIP() << "this process may use the real ports";
    }
#endif
    ASSERT_TRUE(platform::ports::select("isa"));
    ::testing::internal::CaptureStderr();
    // Selecting succeeded without the permission; the refusal shows only here, at the read.
    EXPECT_EQ(inp(0x300), 0xFF);
    EXPECT_EQ(inp(0x301), 0xFF);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("verweigert"), std::string::npos);
    // First and last position agree, so two refused reads gave one message.
    EXPECT_EQ(err.find("verweigert"), err.rfind("verweigert"));  // said once
}

TEST_F(Ports, SettingsAccessor) {
    put("config/kurslupe/drives.ini", "[card]\r\nsource = demo\r\n[drives]\r\nC=/x\r\n");
    EXPECT_EQ(platform::configValue("CARD", "Source", "t42"), "demo");
    EXPECT_EQ(platform::configValue("card", "ttidir", "keins"), "keins");
    ::setenv("KQ_CARD_SOURCE", "tti", 1);
    // The variable, named from section and key in capitals, wins over the file.
    EXPECT_EQ(platform::configValue("card", "source", "t42"), "tti");
    ::unsetenv("KQ_CARD_SOURCE");
}

}  // namespace
