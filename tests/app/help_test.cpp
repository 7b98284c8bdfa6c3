// The help file carries a topic for every context number the dialogs use, and WinHelp shows it.
#include <fstream>
#include <sstream>

#include "platform/help.h"
#include "shell_fixture.h"
#include "user_control.h"

namespace {

std::string helpFileBytes() {
    std::ifstream in(std::string(KQ_SOURCE_DIR) + "/app/help/KQ_HELP.HLP", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

TEST(HelpFile, HasATopicForEveryContextOfTheDialogs) {
    platform::help::HelpFile file = platform::help::parse(helpFileBytes());
    EXPECT_FALSE(file.index.title.empty());
    for (unsigned context : {260u, 262u, 264u, 265u, 272u, 274u, 275u, 276u, 277u, 278u, 280u, 289u, 290u, 291u, 292u,
                             293u, 294u, 295u, 296u, 297u}) {
        SCOPED_TRACE(context);
        ASSERT_TRUE(file.topics.count(context));
        EXPECT_FALSE(file.topics.at(context).title.empty());
        EXPECT_FALSE(file.topics.at(context).text.empty());
    }
}

TEST(HelpFile, ParagraphsAndRemarks) {
    platform::help::HelpFile file =
        platform::help::parse("; remark\r\n@index Inhalt\r\neins\r\nzwei\r\n\r\ndrei\r\n@12 Zwölf\r\n;x\r\nText\r\n");
    EXPECT_EQ(file.index.title, "Inhalt");
    EXPECT_EQ(file.index.text, "eins zwei\n\ndrei");
    EXPECT_EQ(file.topics.at(12).title, "Zwölf");
    EXPECT_EQ(file.topics.at(12).text, "Text");
}

TEST_F(ShellTest, WinHelpShowsTheTopicAndTheIndex) {
    writeFile("\\KQ_HELP.HLP", helpFileBytes());
    platform::help::installViewer();
    EXPECT_TRUE(WinHelp(0, "KQ_HELP.HLP", HELP_CONTEXT, 290));
    EXPECT_EQ(platform::help::shownTitle(), "Börsenkurse übertragen");
    EXPECT_TRUE(WinHelp(0, "KQ_HELP.HLP", HELP_INDEX, 0));
    EXPECT_EQ(platform::help::shownTitle(), "Kurslupe - Hilfe");
    WinHelp(0, "KQ_HELP.HLP", HELP_QUIT, 0);
    platform::setWinHelpHandler({});
}
