// The installer's copy stage cut off by a crash at every step of the file layer, then followed
// by the next ordinary operation, which after a cut-off installation is the installation
// started again.
//
// After the crash the target drive holds nothing, the whole installation, or an unfinished one
// that says so by its marker; the next installation then leaves the whole installation, and the
// set on the source drive is as it was.
#include <map>

#include "crash_points.h"
#include "installer/source_drive_dialog.h"
#include "installer_fixture.h"

namespace {

// The target drive as an independent reader finds it: every file and folder below its root.
using Tree = std::map<std::string, std::string>;

class InstallCrash : public InstallerTest {
protected:
    Tree treeOfD() {
        Tree tree;
        for (const auto& entry : fs::recursive_directory_iterator(root / "D")) {
            const std::string name = fs::relative(entry.path(), root / "D").generic_string();
            tree[name] = entry.is_directory() ? "<folder>" : get(fs::path("D") / name);
        }
        return tree;
    }
    void emptyD() {
        fs::remove_all(root / "D");
        fs::create_directories(root / "D");
    }
    // The copy stage as the target dialog runs it, from drive A onto drive D, every message
    // answered with OK.
    static void prepare() {
        sourceDrive[0] = 'A';
        platform::setMessageBoxHook([](const platform::MessageBoxInfo&) { return IDOK; });
    }
    static void install() { copyStage(3); }
};

TEST_F(InstallCrash, TheCopyStageCutOffAnywhere) {
    putSmallSet();
    emptyD();
    prepare();
    install();
    const Tree installed = treeOfD();
    ASSERT_FALSE(installed.empty());
    ASSERT_EQ(installed.count("kq_inst.$$$"), 0u);
    std::map<std::string, std::string> source;
    for (const CopyRow& row : copyTable) source[setFile(row)] = get(setFile(row));
    const auto found = kqtest::cutOffAtEveryStep({
        "the installer's copy",
        [&] { emptyD(); },
        install,
        prepare,
        [&]() -> std::string {
            const Tree now = treeOfD();
            if (now.empty()) return "nothing installed";
            if (now == installed) return "installed";
            return now.count("kq_inst.$$$") ? "unfinished, marked" : "";
        },
        {},
        install,
        [&] {
            bool sourceKept = true;
            for (const auto& [file, bytes] : source) sourceKept = sourceKept && get(file) == bytes;
            return sourceKept && treeOfD() == installed;
        },
    });
    EXPECT_EQ(found.count("neither"), 0u);
    EXPECT_EQ(found.at(kqtest::lostAfterNextOperation), 0);
    platform::setMessageBoxHook({});
}

}  // namespace
