/*
 * Drives the page lock dialog with simulated clicks and compares the global page table with what
 * each use should leave. The fixture copies the same start table in before each test, because a
 * lock outlives the dialog that set it. A use clicks some page boxes and then a button, and its
 * effect shows as slots turned into empty strings. The parameterized cases check single uses; two
 * further tests look at the controls while the dialog is open and at locks adding up over several
 * uses.
 */
#include <cstring>

#include "app/state/config.h"
#include "dialog_fixture.h"
#include "quotes/acquisition/dialogs/page_locks_dialog.h"

namespace {

// Positions matter: emptied slots are named by index, so 437 is slot 7 and 432 is slot 3. SetUp
// needs at least exchangePageSlots entries here.
const std::vector<std::string> startTable = {"433", "436", "441", "432", "440", "442", "435", "437",
                                             "439", "438", "434", "",    "***", "***", "***"};

std::vector<std::string> table() {
    std::vector<std::string> t;
    for (const auto& slot : exchangePageTable) t.push_back(slot);
    return t;
}

std::vector<std::string> tableWithout(const std::vector<int>& emptied) {
    std::vector<std::string> t = startTable;
    for (int slot : emptied) t[slot] = "";
    return t;
}

// Control ids follow the page numbers, not the table order: page 437 has box 425 and label 405.
int box(int page) { return 420 + page - 432; }
int label(int page) { return 400 + page - 432; }

class PageLocksTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        registerPageLocksTemplate(programInstance);
        for (int slot = 0; slot < exchangePageSlots; ++slot)
            std::strcpy(exchangePageTable[slot], startTable[slot].c_str());
    }
    // Clicks the boxes of `pages` in turn, then presses `button`.
    int use(std::vector<int> pages, int button) {
        ScriptedUser user;
        // The page is captured by value because the steps run inside user.run, when the loop
        // variable is gone; user itself lives until the return.
        for (int page : pages) user.then([&user, page] { user.click(box(page)); });
        user.then([&user, button] { user.click(button); });
        PageLocksDialog dialog;
        return user.run([&] { return runModal(0, &dialog); });
    }
};

struct LockCase {
    std::vector<int> clicked;
    int button;
    std::vector<int> emptiedSlots;
};

class PageLocksCaseTest : public PageLocksTest, public ::testing::WithParamInterface<LockCase> {};

void PrintTo(const LockCase& c, std::ostream* out) {
    *out << "clicked";
    for (int page : c.clicked) *out << ' ' << page;
    *out << " then " << (c.button == IDOK ? "OK" : "Cancel");
}

TEST_P(PageLocksCaseTest, LocksAtMostOnePage) {
    const LockCase& c = GetParam();
    EXPECT_EQ(use(c.clicked, c.button), 1);
    // Comparing the whole table also catches a change to any other slot, including the blank and
    // starred ones.
    EXPECT_EQ(table(), tableWithout(c.emptiedSlots));
}

INSTANTIATE_TEST_SUITE_P(Uses, PageLocksCaseTest,
                         ::testing::Values(LockCase{{437}, IDOK, {7}},       // third group keeps 435 and 439
                                           LockCase{{433, 440}, IDOK, {4}},  // the second uncheck takes back the first
                                           LockCase{{437, 437}, IDOK, {}},   // unchecked and checked again
                                           LockCase{{437, 437, 437}, IDOK, {7}},  // ... and unchecked once more
                                           LockCase{{}, IDOK, {}}, LockCase{{442}, IDCANCEL, {}},
                                           LockCase{{432}, IDOK, {3}}));

TEST_F(PageLocksTest, ShowsTheUncheckedPageDisabled) {
    std::vector<bool> boxes, labels;
    std::vector<std::string> texts, names;
    ScriptedUser user;
    user.then([&] { user.click(box(433)); }).then([&] { user.click(box(440)); }).then([&] {
        for (int page = 432; page <= 442; ++page) {
            boxes.push_back(user.checked(box(page)));
            labels.push_back(user.enabled(label(page)));
            texts.push_back(user.text(label(page)));
            names.push_back(user.accessibleName(box(page)));  // a box without text is named by its label
        }
        user.click(IDCANCEL);
    });
    PageLocksDialog dialog;
    user.run([&] { return runModal(0, &dialog); });
    // Only 440, at index 8, ends unchecked; 433, at index 1, is checked again by the second click.
    std::vector<bool> expected(11, true);
    expected[440 - 432] = false;
    EXPECT_EQ(boxes, expected);
    EXPECT_EQ(labels, expected);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"432", "433", "434", "435", "436", "437", "438", "439", "440", "441", "442"}));
    EXPECT_EQ(names, texts);
}

TEST_F(PageLocksTest, LocksAddUpOverUsesAndEveryUseStartsAllChecked) {
    // Empties slot 7. The next dialog still shows 437 checked, and OK without a click must leave
    // that lock in place.
    use({437}, IDOK);
    std::vector<bool> boxes;
    ScriptedUser user;
    user.then([&] {
        for (int page = 432; page <= 442; ++page) boxes.push_back(user.checked(box(page)));
        user.click(IDOK);
    });
    PageLocksDialog dialog;
    user.run([&] { return runModal(0, &dialog); });
    EXPECT_EQ(boxes, std::vector<bool>(11, true));
    EXPECT_EQ(table(), tableWithout({7}));

    use({435}, IDOK);
    use({439}, IDOK);
    EXPECT_EQ(table(), tableWithout({6, 7, 8}));  // the whole third group is passed over
    use({437}, IDOK);                             // already locked: nothing more changes
    EXPECT_EQ(table(), tableWithout({6, 7, 8}));
}

}  // namespace
