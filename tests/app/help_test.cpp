// The help file carries a topic for every context number the dialogs use, and WinHelp shows it.
#include <fstream>
#include <sstream>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include "platform/help.h"
#include "shell_fixture.h"
#include "user_control.h"

namespace {

// Checks the help text parser on its own and then the viewer that WinHelp opens, the latter
// through its Qt widgets. The help file is read from the source tree in binary, so its line ends
// reach the parser unchanged; if it cannot be opened, the result is empty and the tests fail on
// the missing title or topic. The viewer tests first write a help file to the test drive and
// install the viewer, then find window and controls by their accessible names. At the end they
// quit the help and clear the handler, in that order, so the viewer does not stay installed for
// later tests.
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
    for (unsigned context : {260u, 262u, 263u, 264u, 265u, 272u, 274u, 275u, 276u, 277u, 278u,
                             288u, 280u, 289u, 290u, 291u, 292u, 293u, 294u, 295u, 296u, 297u}) {
        SCOPED_TRACE(context);
        // Stops the test at a missing topic, because the at calls below would throw.
        ASSERT_TRUE(file.topics.count(context));
        EXPECT_FALSE(file.topics.at(context).title.empty());
        EXPECT_FALSE(file.topics.at(context).text.empty());
    }
}

// Neighbouring lines are joined with a blank, so "eins" and "zwei" become "eins zwei", while an
// empty line starts a new paragraph. A line beginning with a semicolon vanishes even inside a
// topic, which leaves topic 12 with "Text" alone.
TEST(HelpFile, ParagraphsAndRemarks) {
    platform::help::HelpFile file =
        platform::help::parse("; remark\r\n@index Inhalt\r\neins\r\nzwei\r\n\r\ndrei\r\n@12 Zwölf\r\n;x\r\nText\r\n");
    EXPECT_EQ(file.index.title, "Inhalt");
    EXPECT_EQ(file.index.text, "eins zwei\n\ndrei");
    EXPECT_EQ(file.topics.at(12).title, "Zwölf");
    EXPECT_EQ(file.topics.at(12).text, "Text");
}

namespace {

// Hidden windows are passed over, and the result is null when no help window is showing, so
// callers assert it before use.
QWidget* helpWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        for (QTextBrowser* text : window->findChildren<QTextBrowser*>())
            if (window->isVisible() && text->accessibleName() == QStringLiteral("Hilfetext")) return window;
    return nullptr;
}

}  // namespace

// The window's title (and so its accessible name) says "Hilfe" once: the index of the help
// file names itself the help, a topic is the help's page of that title.
TEST_F(ShellTest, WinHelpShowsTheTopicAndTheIndex) {
    writeFile("\\KQ_HELP.HLP", helpFileBytes());
    platform::help::installViewer();
    struct Case {
        UINT command;
        DWORD context;
        const char* shown;
        QString windowTitle;
    };
    for (const Case& c :
         {Case{HELP_CONTEXT, 290, "Börsenkurse übertragen", QStringLiteral("Hilfe - Börsenkurse übertragen")},
          Case{HELP_INDEX, 0, "Kurslupe - Hilfe", QStringLiteral("Kurslupe - Hilfe")}}) {
        SCOPED_TRACE(c.shown);
        EXPECT_TRUE(WinHelp(0, "KQ_HELP.HLP", c.command, c.context));
        EXPECT_EQ(platform::help::shownTitle(), c.shown);
        QWidget* window = helpWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle().toStdU16String(), c.windowTitle.toStdU16String());
        EXPECT_EQ(window->accessibleName(), window->windowTitle());
    }
    WinHelp(0, "KQ_HELP.HLP", HELP_QUIT, 0);
    platform::setWinHelpHandler({});
}

namespace {

template <class W>
W* part(QWidget* window, const char* name) {
    // The name is read byte for byte as Latin-1, so the ü in "Zurück" has to be a single byte in
    // the literal.
    for (W* widget : window->findChildren<W*>())
        if (widget->accessibleName() == QString::fromLatin1(name)) return widget;
    return nullptr;
}

}  // namespace

TEST_F(ShellTest, TheHelpViewerFollowsLinksGoesBackAndSearches) {
    writeFile("\\KQ_HELP.HLP",
              "@index Inhalt\r\nAlles.\r\n@12 Kurse\r\nSiehe {13} und {13|das Depot}, nicht {99}.\r\n"
              "@13 Depot\r\nKauf und Verkauf von Aktien.\r\n");
    platform::help::installViewer();
    ASSERT_TRUE(WinHelp(0, "KQ_HELP.HLP", HELP_CONTEXT, 12));
    QWidget* window = helpWindow();
    ASSERT_NE(window, nullptr);
    auto* text = part<QTextBrowser>(window, "Hilfetext");
    auto* back = part<QPushButton>(window, "Zurück");
    ASSERT_TRUE(text && back && part<QPushButton>(window, "Inhalt") && part<QLineEdit>(window, "Suchen"));
    EXPECT_FALSE(back->isEnabled());
    QString html = text->toHtml();
    // Both forms of the link count, the bare {13} and the one with its own wording.
    EXPECT_EQ(html.count(QStringLiteral("href=\"topic:13\"")), 2) << html.toStdString();
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("das Depot, nicht 99.")));  // no topic 99: plain text

    // Sends the browser's signal directly, which spares finding the link's position for a mouse
    // click.
    emit text->anchorClicked(QUrl(QStringLiteral("topic:13")));
    EXPECT_EQ(platform::help::shownTitle(), "Depot");
    ASSERT_TRUE(back->isEnabled());
    back->click();
    EXPECT_EQ(platform::help::shownTitle(), "Kurse");

    QLineEdit* query = part<QLineEdit>(window, "Suchen");
    // Topic 13 says "Kauf und Verkauf von Aktien", so the hit shows that case is ignored and that
    // the words need not stand side by side.
    QTest::keyClicks(query, QStringLiteral("verkauf AKTIEN"));
    QTest::keyClick(query, Qt::Key_Return);
    EXPECT_EQ(platform::help::shownTitle(), "Suche: verkauf AKTIEN");
    EXPECT_EQ(text->toHtml().count(QStringLiteral("href=\"topic:")), 1);
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("Depot")));
    // Typed keys are added to what the field holds, so the old query has to go first.
    query->clear();
    QTest::keyClicks(query, QStringLiteral("Wertpapier"));
    part<QPushButton>(window, "Suche starten")->click();
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("Kein Thema")));
    part<QPushButton>(window, "Inhalt")->click();
    EXPECT_EQ(platform::help::shownTitle(), "Inhalt");
    // Searches are pages of the history too. From the index the first step back leads to the
    // search for "Wertpapier", the second to the one before it.
    back->click();
    back->click();
    EXPECT_EQ(platform::help::shownTitle(), "Suche: verkauf AKTIEN");
    WinHelp(0, "KQ_HELP.HLP", HELP_QUIT, 0);
    platform::setWinHelpHandler({});
}
