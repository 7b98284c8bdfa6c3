/*
 * Drives the dialog for stored page texts against files in a scratch folder and compares the
 * folder, the message boxes and the dialog state afterwards. store() writes the page texts, a
 * ScriptedUser queues the clicks, and run() opens the dialog and returns once it is closed, so the
 * last step of each script clicks Cancel. Linking appends page texts in ascending order to a
 * collection such as 100_alle.txt and deletes each text once it is appended. The fault tests make
 * one file operation fail and check that the other texts are still processed.
 */
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "app/state/handover.h"
#include "dialog_fixture.h"
#include "pages/dialogs/text_pages_dialog.h"

namespace {

const fs::path folder = "C/kq_daten/kq_text";

// A page text as the page dialog stores it: 24 rows of 40 characters, each ended by CR LF CR.
std::string pageText(const std::string& name) {
    std::string text;
    for (int row = 0; row < 24; ++row) {
        // Room for 40 characters and the terminator. The format runs past column 40 and snprintf
        // cuts it there, and the umlauts take one byte each, so a row comes to 43 bytes with its
        // line end and a text to 24 * 43 = 1032.
        char line[41];
        std::snprintf(line, sizeof line, "%-12s Zeile %02d \xC4\xD6\xDC                  ", name.c_str(), row);
        text += std::string(line, 40) + "\r\n\r";
    }
    return text;
}

// The same text as it stands in a collection: one CR LF per row.
std::string collected(const std::string& name) {
    std::string text = pageText(name), plain;
    // Drops a CR unless an LF follows it, so the CR LF pair stays and the lone CR behind it goes,
    // also at the end of the text. A row shrinks from 43 to 42 bytes and a text from 1032 to 1008.
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) plain += text[i];
    return plain;
}

std::string lowerCase(std::string s) {
    // tolower takes an int in the range of unsigned char; a plain char could be negative for
    // umlauts.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

class TextPagesTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        registerTextPagesTemplate(programInstance);
        fs::create_directories(root / folder);
        selectedPageFile[0] = '\0';
    }
    void store(std::initializer_list<const char*> names) {
        for (const char* name : names) put(folder / (std::string(name) + ".txt"), pageText(name));
    }
    // Lower case and sorted, so that the expected lists depend neither on the case of the names
    // nor on the folder's order. An underscore sorts after the digits, so 100_alle.txt comes
    // between 1000001.txt and 1010000.txt.
    std::vector<std::string> files() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root / folder))
            names.push_back(lowerCase(entry.path().filename().string()));
        std::sort(names.begin(), names.end());
        return names;
    }
    // Clicks the list line of `name` (a file name in any case).
    static void pick(ScriptedUser& user, const std::string& name) {
        auto lines = user.lines(TextPagesDialog::textList);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lowerCase(lines[i]) != lowerCase(name)) continue;
            user.selectLine(TextPagesDialog::textList, int(i));
            // Reads the selection back, so a click that selects another line is reported here and
            // not as a puzzling result later.
            EXPECT_EQ(user.selectedLine(TextPagesDialog::textList), int(i));
            return;
        }
        ADD_FAILURE() << "no line " << name;
    }
    int run(ScriptedUser& user) {
        TextPagesDialog dialog;
        return user.run([&] { return runModal(0, &dialog); });
    }
};

TEST_F(TextPagesTest, StartsLinkingAllSubpagesWithOkDisabled) {
    store({"1000001", "1010000"});
    std::vector<bool> state;
    std::vector<std::string> lines;
    std::string choice;
    ScriptedUser user;
    user.then([&] {
            // The six values are the two boxes, the two radio buttons, then OK before and after a
            // line is picked.
            for (int id : {5503, 5504, 5550, 5552}) state.push_back(user.checked(id));
            state.push_back(user.enabled(IDOK));
            lines = user.lines(1000);
            choice = user.text(106);
            EXPECT_EQ(user.accessibleName(106), "Wahl");
            EXPECT_EQ(user.accessibleName(5504), "Löschen");
            EXPECT_EQ(user.accessibleName(1000), "Gespeicherte KQ-Seiten ASCII");  // the frame's caption above it
            pick(user, "1010000.txt");
        })
        .then([&] {
            state.push_back(user.enabled(IDOK));
            choice += " " + lowerCase(user.text(106));
            user.click(IDCANCEL);
        });
    EXPECT_EQ(run(user), 2);
    EXPECT_EQ(state, (std::vector<bool>{true, false, false, true, false, true}));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lowerCase(lines[0]), "1000001.txt");
    EXPECT_EQ(choice, "*.txt 1010000.txt");
    EXPECT_EQ(lowerCase(selectedPageFile), "1010000.txt");
}

struct ToggleCase {
    std::vector<int> clicks;
    std::vector<bool> checked;  // Linken, Löschen, alle, alle U_Seiten
};

class TextPagesToggleTest : public TextPagesTest, public ::testing::WithParamInterface<ToggleCase> {};

void PrintTo(const ToggleCase& c, std::ostream* out) {
    *out << "clicks";
    for (int id : c.clicks) *out << ' ' << id;
}

TEST_P(TextPagesToggleTest, BoxesAndButtonsFollowEachOther) {
    std::vector<bool> state;
    ScriptedUser user;
    // id is copied because the step runs inside run(), when the loop variable is gone.
    for (int id : GetParam().clicks) user.then([&user, id] { user.click(id); });
    user.then([&] {
        for (int id : {5503, 5504, 5550, 5552}) state.push_back(user.checked(id));
        user.click(IDCANCEL);
    });
    run(user);
    EXPECT_EQ(state, GetParam().checked);
}

// Each case starts from linking with all subpages. Switching to delete clears the radio buttons,
// switching back restores 5552, and clicking the checked 5503 turns on 5504, so one of the two
// boxes stays checked.
INSTANTIATE_TEST_SUITE_P(Clicks, TextPagesToggleTest,
                         ::testing::Values(ToggleCase{{5504}, {false, true, false, false}},
                                           ToggleCase{{5503}, {false, true, false, false}},
                                           ToggleCase{{5504, 5503}, {true, false, false, true}},
                                           ToggleCase{{5550}, {true, false, true, false}},
                                           ToggleCase{{5550, 5552}, {true, false, false, true}},
                                           ToggleCase{{5504, 5552}, {false, true, false, true}},
                                           ToggleCase{{5550, 5504}, {false, true, false, false}}));

TEST_F(TextPagesTest, LinksTheSubpagesInOrderAndLaterOnlyTheNewOnes) {
    store({"1000002", "1000001", "1000003", "1010000"});
    std::vector<std::string> linesAfter;
    ScriptedUser user;
    user.then([&] { pick(user, "1000002.txt"); })
        .then([&] { user.click(IDOK); })
        .then([&] {
            linesAfter = user.lines(1000);
            // Written while the dialog is open. The second pass starts from the collection itself
            // and appends this text alone; the four texts make 4 * 24 * 42 = 4032 bytes, so none
            // is linked twice.
            store({"1000004"});
            pick(user, "100_alle.txt");
        })
        .then([&] { user.click(IDOK); })
        .then([&] { user.click(IDCANCEL); });
    run(user);
    EXPECT_TRUE(user.messageBoxes().empty());
    ASSERT_EQ(linesAfter.size(), 2u);
    EXPECT_EQ(lowerCase(linesAfter[0]), "100_alle.txt");
    EXPECT_EQ(lowerCase(linesAfter[1]), "1010000.txt");
    EXPECT_EQ(files(), (std::vector<std::string>{"100_alle.txt", "1010000.txt"}));
    EXPECT_EQ(get(folder / "100_alle.txt"),
              collected("1000001") + collected("1000002") + collected("1000003") + collected("1000004"));
    EXPECT_EQ(get(folder / "100_alle.txt").size(), 4u * 24 * 42);
}

// With 5550 checked the picked page 102 does not name the collection; the lowest page, 100, does.
// The existing collection of page 101 is merged at its place in the order and its file goes.
TEST_F(TextPagesTest, LinkingAllGoesIntoTheLowestPagesCollection) {
    store({"1020000", "1000000"});
    put(folder / "101_ALLE.TXT", collected("1010000") + collected("1010001"));
    ScriptedUser user;
    user.then([&] { user.click(5550); })
        .then([&] { pick(user, "1020000.txt"); })
        .then([&] { user.click(IDOK); })
        .then([&] { user.click(IDCANCEL); });
    run(user);
    EXPECT_EQ(files(), (std::vector<std::string>{"100_alle.txt"}));
    EXPECT_EQ(get(folder / "100_alle.txt"),
              collected("1000000") + collected("1010000") + collected("1010001") + collected("1020000"));
}

struct DeleteCase {
    std::vector<int> clicks;  // after Löschen
    const char* picked;
    std::vector<std::string> left;
};

class TextPagesDeleteTest : public TextPagesTest, public ::testing::WithParamInterface<DeleteCase> {};

void PrintTo(const DeleteCase& c, std::ostream* out) {
    *out << "picked " << c.picked << ", clicks";
    for (int id : c.clicks) *out << ' ' << id;
}

TEST_P(TextPagesDeleteTest, DeletesWhatIsChecked) {
    const DeleteCase& c = GetParam();
    store({"1000001", "1000002", "1010000"});
    put(folder / "100_alle.txt", collected("1000000"));
    bool okAfter = true;
    ScriptedUser user;
    // This click also clears the radio buttons, so without further clicks just the picked text is
    // deleted.
    user.then([&] { user.click(5504); });
    for (int id : c.clicks) user.then([&user, id] { user.click(id); });
    user.then([&] { pick(user, c.picked); }).then([&] { user.click(IDOK); }).then([&] {
        okAfter = user.enabled(IDOK);
        user.click(IDCANCEL);
    });
    run(user);
    EXPECT_TRUE(user.messageBoxes().empty());
    EXPECT_FALSE(okAfter);
    EXPECT_EQ(files(), c.left);
}

// 5552 takes the collection of page 100 along with its two texts and spares page 101; 5550 empties
// the folder.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TextPagesDeleteTest,
    ::testing::Values(DeleteCase{{}, "1000002.txt", {"1000001.txt", "100_alle.txt", "1010000.txt"}},
                      DeleteCase{{5552}, "1000001.txt", {"1010000.txt"}}, DeleteCase{{5550}, "1010000.txt", {}}));

// The text is appended before its file is deleted, so after this failure it stands both in the
// collection and as its own file.
TEST_F(TextPagesTest, ATextThatCannotBeDeletedStaysButTheOthersAreLinked) {
    store({"1000001", "1000002"});
    platform::faults::failNext(platform::faults::Operation::unlink, "\\kq_daten\\kq_text\\1000001.TXT");
    ScriptedUser user;
    user.then([&] { pick(user, "1000001.txt"); }).then([&] { user.click(IDOK); }).answer(IDOK).then([&] {
        user.click(IDCANCEL);
    });
    run(user);
    ASSERT_EQ(user.messageBoxes().size(), 1u);
    EXPECT_EQ(user.messageBoxes()[0].text, "Datei kann nicht\ngelöscht werden!");
    EXPECT_EQ(user.messageBoxes()[0].caption, "Meldung");
    // 16 is MB_ICONHAND: a delete that fails while linking is told as an error, where a plain
    // delete uses 64, MB_ICONINFORMATION.
    EXPECT_EQ(user.messageBoxes()[0].flags, 16u);
    EXPECT_EQ(files(), (std::vector<std::string>{"1000001.txt", "100_alle.txt"}));
    EXPECT_EQ(get(folder / "100_alle.txt"), collected("1000001") + collected("1000002"));
}

TEST_F(TextPagesTest, AFailedDeleteIsToldAndTheRestStillGoes) {
    store({"1000001", "1000002", "1000003"});
    platform::faults::failNext(platform::faults::Operation::unlink, "\\kq_daten\\kq_text\\1000002.TXT");
    ScriptedUser user;
    user.then([&] { user.click(5504); })
        .then([&] { user.click(5552); })
        .then([&] { pick(user, "1000003.txt"); })
        .then([&] { user.click(IDOK); })
        .answer(IDOK)
        .then([&] { user.click(IDCANCEL); });
    run(user);
    ASSERT_EQ(user.messageBoxes().size(), 1u);
    EXPECT_EQ(user.messageBoxes()[0].text, "Datei kann nicht\ngelöscht werden!");
    EXPECT_EQ(user.messageBoxes()[0].flags, 64u);
    // 1000001 and 1000003 are gone: one failed delete does not end the pass.
    EXPECT_EQ(files(), (std::vector<std::string>{"1000002.txt"}));
}

struct FaultCase {
    platform::faults::Operation operation;
    // The file whose operation fails, and also the text expected in the message box, compared
    // without regard to case.
    const char* path;
    const char* caption;
};

class TextPagesFaultTest : public TextPagesTest, public ::testing::WithParamInterface<FaultCase> {};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.path; }

TEST_P(TextPagesFaultTest, AFailedAppendKeepsThePageText) {
    const FaultCase& c = GetParam();
    store({"1000001", "1000002"});
    platform::faults::failNext(c.operation, c.path);
    ScriptedUser user;
    user.then([&] { pick(user, "1000001.txt"); }).then([&] { user.click(IDOK); }).answer(IDOK).then([&] {
        user.click(IDCANCEL);
    });
    run(user);
    ASSERT_EQ(user.messageBoxes().size(), 1u);
    EXPECT_EQ(lowerCase(user.messageBoxes()[0].text), lowerCase(c.path));
    EXPECT_EQ(user.messageBoxes()[0].caption, c.caption);
    EXPECT_EQ(user.messageBoxes()[0].flags, 16u);
    // The first text stays; the second is linked all the same.
    EXPECT_EQ(files(), (std::vector<std::string>{"1000001.txt", "100_alle.txt"}));
    EXPECT_EQ(get(folder / "1000001.txt"), pageText("1000001"));
    // Compares the last 24 * 42 = 1008 bytes, one collected text, and leaves open what the failed
    // append has put before them.
    EXPECT_EQ(get(folder / "100_alle.txt").substr(get(folder / "100_alle.txt").size() - 24 * 42), collected("1000002"));
}

// Create and openRead share a caption; the path in the box tells whether the collection or the
// page text is meant. The write fault names the collection, the read fault the page text.
INSTANTIATE_TEST_SUITE_P(
    Faults, TextPagesFaultTest,
    ::testing::Values(
        FaultCase{platform::faults::Operation::create, "\\kq_daten\\kq_text\\100_alle.txt", "kann nicht öffnen"},
        FaultCase{platform::faults::Operation::openRead, "\\kq_daten\\kq_text\\1000001.TXT", "kann nicht öffnen"},
        FaultCase{platform::faults::Operation::write, "\\kq_daten\\kq_text\\100_alle.txt", "kann nicht schreiben"},
        FaultCase{platform::faults::Operation::read, "\\kq_daten\\kq_text\\1000001.TXT", "kann nicht lesen"}));

}  // namespace
