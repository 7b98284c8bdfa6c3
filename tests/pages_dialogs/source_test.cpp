// The page dialog on the card's other sources: the same service as a T42 capture and as a
// DVB transport stream recording gives the same page text.
#include "fixture.h"
#include "ts_writer.h"

namespace {

std::tm fixedTime(uint64_t) {
    std::tm t{};
    t.tm_year = 96;
    t.tm_mon = 11;
    t.tm_mday = 7;
    t.tm_hour = 18;
    return t;
}

class SourceTest : public PageDialogTest {
protected:
    // Page 100 fetched with "Text" checked, from the card on `source`; the page text stored.
    std::string fetchedText(std::unique_ptr<cardemu::PacketSource> source) {
        card = std::make_shared<cardemu::EmulatedCard>(std::move(source), [] { return platform::clock::nowMicros(); });
        platform::ports::install(std::make_shared<cardemu::CardPorts>(card));
        fs::remove(text("1000000.txt"));
        ObservedPageDialog dialog;
        ScriptedUser user;
        Script script(user, dialog);
        script.then([&] { user.click(PageDialog::textBox); })
            .then([&] { user.type(PageDialog::pageField, "100"); })
            .then([&] { user.tab(); })
            .then([&] { user.click(PageDialog::startButton); })
            .then([&] { user.click(IDCANCEL); });
        EXPECT_EQ(script.run(), 2);
        EXPECT_TRUE(user.messageBoxes().empty());
        return bytes(text("1000000.txt"));
    }
};

TEST_F(SourceTest, TransportStreamGivesThePageTextOfTheT42Capture) {
    std::string error;
    auto tti = cardemu::openTtiDirectory(std::string(PAGE_DIALOG_DATA) + "/tti", &error, fixedTime);
    ASSERT_TRUE(tti) << error;
    const std::vector<cardemu::Packet> packets = tstest::packetsOf(*tti, 20);
    std::string t42;
    for (const cardemu::Packet& p : packets) t42.append(reinterpret_cast<const char*>(p.data()), 42);
    tstest::writeFile((root / "service.t42").string(), t42);
    tstest::writeFile((root / "service.ts").string(), tstest::makeTs(packets).bytes);

    const std::string fromT42 = fetchedText(cardemu::openT42File((root / "service.t42").string(), &error));
    auto ts = cardemu::openTsSource((root / "service.ts").string(), &error);
    ASSERT_TRUE(ts) << error;
    const std::string fromTs = fetchedText(std::move(ts));
    ASSERT_EQ(fromT42.size(), size_t(1032));
    EXPECT_NE(fromT42.find("Grüße aus München"), std::string::npos);
    EXPECT_EQ(fromTs, fromT42);
}

}  // namespace
