// The join of the stored page texts into their collection cut off by a crash at every step of
// the file layer (crash_points.h), then followed by the next ordinary join, of the texts left
// and one more that came in since.
//
// A text goes to the end of the collection and is deleted only once it is there whole, so no
// text is ever lost: after the next join every text's rows are in the collection. A text cut
// off after its append but before its deletion is joined once more (the collection then holds
// it twice, which the test counts).
#include "crash_points.h"
#include "dialog_fixture.h"
#include "pages/dialogs/text_pages_dialog.h"

namespace {

const fs::path folder = "C/kq_daten/kq_text";

// A page text as the page dialog stores it, its rows ended by CR LF CR (four rows, since the
// join takes a step a character); in the collection each row ends in CR LF.
std::string pageText(const std::string& name, const char* rowEnd = "\r\n\r") {
    std::string text;
    for (int row = 0; row < 4; ++row) text += name + " Zeile " + std::to_string(100 + row) + rowEnd;
    return text;
}

// How often `text` stands in `collection`.
int timesIn(const std::string& collection, const std::string& text) {
    int times = 0;
    for (size_t at = collection.find(text); at != std::string::npos; at = collection.find(text, at + 1)) ++times;
    return times;
}

class TextPagesCrash : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        registerTextPagesTemplate(programInstance);
        fs::create_directories(root / folder);
    }
    void store(const std::string& name) { put(folder / (name + ".txt"), pageText(name)); }
    // The join of all subpages of page 100, as the dialog's OK runs it.
    static void join() { joinPageTexts(listedNames("\\kq_daten\\kq_text\\100*.txt")); }
};

TEST_F(TextPagesCrash, AJoinCutOffAnywhereThenTheNextJoin) {
    const std::vector<std::string> texts = {"1000001", "1000002", "1000003"};
    const fs::path collection = folder / "100_alle.txt";
    int twice = 0;
    const auto found = kqtest::cutOffAtEveryStep({
        "the page texts join",
        [&] {
            fs::remove(root / collection);
            for (const std::string& name : texts) store(name);
            fs::remove(root / folder / "1000004.txt");
        },
        join,
        {},
        [&]() -> std::string {
            const std::string joined = get(collection);
            for (const std::string& name : texts)
                if (timesIn(joined, pageText(name, "\r\n")) == 0 && !fs::exists(root / folder / (name + ".txt")))
                    return "";
            return fs::exists(root / folder / "1000001.txt") ? "texts left to join" : "joined";
        },
        {},
        [&] {
            store("1000004");
            join();
        },
        [&] {
            const std::string joined = get(collection);
            bool all = true;
            for (const std::string& name : {"1000001", "1000002", "1000003", "1000004"}) {
                const int times = timesIn(joined, pageText(name, "\r\n"));
                all = all && times >= 1 && !fs::exists(root / folder / (std::string(name) + ".txt"));
                if (times > 1) ++twice;
            }
            return all;
        },
    });
    EXPECT_EQ(found.count("neither"), 0u);
    EXPECT_EQ(found.at(kqtest::lostAfterNextOperation), 0);
    std::printf("page texts join: a text twice in the collection after the next join %d times\n", twice);
}

}  // namespace
