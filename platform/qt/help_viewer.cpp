// The help viewer: one window with the index and the topics of the help file WinHelp names,
// with links between topics, a way back, and a search over every topic.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "ansi.h"
#include "platform/config.h"
#include "platform/drives.h"
#include "platform/help.h"
#include "user_control.h"
#include "win/dos.h"

namespace platform::help {

namespace {

// What one page of the viewer shows: the index, a topic, or the result of a search.
struct Page {
    // Index comes first and is the default, so a plain Page{} is the index. The number counts only
    // for TopicPage and the query only for Search.
    enum Kind { Index, TopicPage, Search } kind = Index;
    unsigned number = 0;
    QString query;
};

// Declared ahead because the constructor installs viewerInterface, while the body of that function
// needs the complete class for its cast.
class Viewer;
QAccessibleInterface* viewerInterface(const QString&, QObject* object);

class Viewer : public QWidget {
public:
    Viewer() {
        // The static makes the installation happen once per process, although a new Viewer is
        // built each time the help is opened after a close.
        static const bool known = (QAccessible::installFactory(&viewerInterface), true);
        (void)known;
        // Closing deletes the widget together with its page history. The QPointer below then turns
        // null, which tells theViewer to build a new one.
        setAttribute(Qt::WA_DeleteOnClose);
        resize(560, 520);
        auto* contents = new QPushButton(QStringLiteral("Inhalt"));
        back_ = new QPushButton(QStringLiteral("Zurück"));
        auto* label = new QLabel(QStringLiteral("Suchen"));
        query_ = new QLineEdit;
        query_->setAccessibleName(QStringLiteral("Suchen"));
        label->setBuddy(query_);
        auto* find = new QPushButton(QStringLiteral("Suche starten"));
        text_ = new QTextBrowser;
        // With this off a click only emits anchorClicked. Otherwise the browser would try to load
        // "topic:290" as a document of its own.
        text_->setOpenLinks(false);
        text_->setAccessibleName(QStringLiteral("Hilfetext"));
        for (QPushButton* button : {contents, back_, find}) button->setAccessibleName(button->text());
        auto* bar = new QHBoxLayout;
        bar->addWidget(contents);
        bar->addWidget(back_);
        bar->addSpacing(12);
        bar->addWidget(label);
        bar->addWidget(query_, 1);
        bar->addWidget(find);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(bar);
        layout->addWidget(text_, 1);
        connect(contents, &QPushButton::clicked, this, [this] { open(Page{}); });
        connect(back_, &QPushButton::clicked, this, [this] { goBack(); });
        connect(find, &QPushButton::clicked, this, [this] { search(); });
        connect(query_, &QLineEdit::returnPressed, this, [this] { search(); });
        connect(text_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
            // For "topic:290" the path is "290". A path that is no number gives 0, so the lookup
            // below decides whether there is anything to open.
            unsigned number = url.path().toUInt();
            if (file().topics.count(number)) open(Page{Page::TopicPage, number, {}});
        });
    }

    // The page on show moves to previous_ before the new one replaces it. Index, then topic 290,
    // then a search leaves previous_ as index, 290 and history_ as the search. Opening the same
    // page twice records it twice.
    void open(const Page& page) {
        if (!history_.empty()) previous_.push_back(history_.back());
        history_ = {page};
        render();
    }
    // Takes the latest earlier page directly instead of through open(), which would put the page
    // being left back on the stack. That page is dropped, so there is no way forward again.
    void goBack() {
        if (previous_.empty()) return;
        history_ = {previous_.back()};
        previous_.pop_back();
        render();
    }

private:
    static const HelpFile& file();
    void search() {
        // A blank query leaves the current page alone. It would also give topicsMatching no words,
        // and a test over no words holds for every topic.
        if (query_->text().trimmed().isEmpty()) return;
        open(Page{Page::Search, 0, query_->text().trimmed()});
    }
    void render();

    QPushButton* back_;
    QLineEdit* query_;
    QTextBrowser* text_;
    std::vector<Page> history_;   // the page shown now (one entry)
    std::vector<Page> previous_;  // the pages before it, most recent last
};

// The viewer is a window of its own to assistive technology, a frame with its title as name,
// as the program's main window is.
QAccessibleInterface* viewerInterface(const QString&, QObject* object) {
    // Qt offers the factory objects of other classes too. Returning nullptr for them leaves the
    // choice to other factories or to Qt's default.
    auto* viewer = dynamic_cast<Viewer*>(object);
    return viewer ? new QAccessibleWidget(viewer, QAccessible::Window) : nullptr;
}

QPointer<Viewer> viewer;
// The parsed file that the page functions below read directly. Only load replaces it.
HelpFile shownFile;
// Where shownFile came from. load compares against it, so asking for the same path again does not
// read the file a second time.
std::string shownPath;
// The title of the current page in ANSI, without the "Hilfe - " of the window title. It is empty
// while no viewer exists.
std::string shown;

const HelpFile& Viewer::file() { return shownFile; }

// Joins source lines into paragraphs: lines in a row are separated by one space, and a run of
// empty lines becomes a single "\n\n". The lines "a", "b", "", "", "c" give "a b\n\nc". Empty
// lines before the first text add nothing.
void appendLine(Topic& topic, const std::string& line) {
    if (line.empty()) {
        // The size check keeps the subtraction from wrapping around when the text is a single
        // character.
        if (!topic.text.empty() && topic.text.substr(topic.text.size() > 1 ? topic.text.size() - 2 : 0) != "\n\n")
            topic.text += "\n\n";
        return;
    }
    if (!topic.text.empty() && topic.text.back() != '\n') topic.text += ' ';
    topic.text += line;
}

// Empty lines before the next header leave a paragraph break at the end of a topic, which is
// removed here.
void trimEnd(Topic& topic) {
    while (!topic.text.empty() && topic.text.back() == '\n') topic.text.pop_back();
}

// Converts before escaping, so that a < or & in the help file shows as a character and does not
// start markup.
QString html(const std::string& ansi) { return qt::fromAnsi(ansi).toHtmlEscaped(); }

// The text must already be escaped, as it goes in unchanged. The number is filled in first, so a
// "%1" inside the text is not taken for a placeholder.
QString topicLink(unsigned number, const QString& text) {
    return QStringLiteral("<a href=\"topic:%1\">%2</a>").arg(number).arg(text);
}

// A paragraph's text with its links: "{290}" links topic 290 under its title, "{290|Text}"
// under the given text; a link to a topic the file does not have stays plain text.
QString paragraphHtml(const std::string& paragraph) {
    QString out;
    size_t at = 0;
    // Each round copies the plain text up to a brace and then handles one link. "Siehe
    // {290|Kurs}." gives "Siehe ", then the link "290|Kurs" split at position 3, and the last
    // round adds the ".".
    while (at < paragraph.size()) {
        size_t open = paragraph.find('{', at);
        size_t close = open == std::string::npos ? std::string::npos : paragraph.find('}', open);
        // Without a complete pair of braces the rest is plain text, a lone opening brace included.
        if (close == std::string::npos) {
            out += html(paragraph.substr(at));
            break;
        }
        out += html(paragraph.substr(at, open - at));
        std::string link = paragraph.substr(open + 1, close - open - 1);
        size_t bar = link.find('|');
        // Named, so that `end` still points into it when it is looked at.
        const std::string digits = link.substr(0, bar);
        char* end = nullptr;
        unsigned long number = std::strtoul(digits.c_str(), &end, 10);
        auto topic = shownFile.topics.find(static_cast<unsigned>(number));
        // The whole part before the bar must be a number, so "290x" fails. The test of bar refuses
        // "{|Text}", whose empty digits would otherwise read as topic 0.
        bool valid = end && *end == 0 && bar != 0 && topic != shownFile.topics.end();
        QString text =
            bar == std::string::npos ? (valid ? html(topic->second.title) : html(link)) : html(link.substr(bar + 1));
        out += valid ? topicLink(topic->first, text) : text;
        at = close + 1;
    }
    return out;
}

// Builds the HTML of a topic from the paragraphs that appendLine separated. Only the index asks
// for withLinks, which adds a list of all topics below its text.
QString pageOf(const Topic& topic, bool withLinks) {
    QString page = QStringLiteral("<h2>%1</h2>").arg(html(topic.title));
    std::string text = topic.text;
    size_t start = 0;
    // For "A\n\nB" the first break is at 1, so "A" is taken and start becomes 3. No further break
    // is found, and "B" is the last paragraph.
    while (start <= text.size()) {
        size_t end = text.find("\n\n", start);
        std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!paragraph.empty()) page += QStringLiteral("<p>%1</p>").arg(paragraphHtml(paragraph));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    if (withLinks) {
        page += QStringLiteral("<ul>");
        for (const auto& [number, t] : shownFile.topics)
            page += QStringLiteral("<li>%1</li>").arg(topicLink(number, html(t.title)));
        page += QStringLiteral("</ul>");
    }
    return page;
}

// The topics whose title or text holds every word of the query, in any case.
std::vector<unsigned> topicsMatching(const QString& query) {
    QStringList words = query.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::vector<unsigned> found;
    for (const auto& [number, topic] : shownFile.topics) {
        // The space keeps a word from matching across the end of the title and the start of the
        // text. Words match as parts of longer ones and in any order.
        QString all = qt::fromAnsi(topic.title + " " + topic.text);
        bool every = std::all_of(words.begin(), words.end(),
                                 [&](const QString& word) { return all.contains(word, Qt::CaseInsensitive); });
        if (every) found.push_back(number);
    }
    return found;
}

// The search runs each time the page is rendered, so coming back to it with goBack searches again.
QString searchPage(const QString& query) {
    std::vector<unsigned> found = topicsMatching(query);
    QString page = QStringLiteral("<h2>Suche: %1</h2>").arg(query.toHtmlEscaped());
    if (found.empty()) return page + QStringLiteral("<p>Kein Thema enthält alle gesuchten Wörter.</p>");
    page += QStringLiteral("<ul>");
    for (unsigned number : found)
        page += QStringLiteral("<li>%1</li>").arg(topicLink(number, html(shownFile.topics.at(number).title)));
    return page + QStringLiteral("</ul>");
}

void Viewer::render() {
    // open and goBack both put a page into history_ just before they call this, so it is not empty
    // here.
    const Page& page = history_.back();
    QString title, body;
    if (page.kind == Page::Search) {
        title = QStringLiteral("Suche: %1").arg(page.query);
        body = searchPage(page.query);
    } else {
        const Topic& topic = page.kind == Page::Index ? shownFile.index : shownFile.topics.at(page.number);
        title = qt::fromAnsi(topic.title);
        body = pageOf(topic, page.kind == Page::Index);
    }
    // Taken before the prefix is added: a search for "Kurs" is kept as "Suche: Kurs", while the
    // window says "Hilfe - Suche: Kurs".
    shown = qt::toAnsi(title);
    // The index carries the help file's own title ("Kurslupe - Hilfe"), which stands alone.
    setWindowTitle(page.kind == Page::Index ? title : QStringLiteral("Hilfe - %1").arg(title));
    // Copies the window title, so it has to follow setWindowTitle.
    setAccessibleName(windowTitle());
    text_->setHtml(body);
    back_->setEnabled(!previous_.empty());
    // show makes a new window visible, and raise brings one that is already open to the front.
    show();
    raise();
}

Viewer& theViewer() {
    if (!viewer) {
        viewer = new Viewer;
        // Without this shownTitle would go on reporting a page after its window is gone.
        QObject::connect(viewer, &QObject::destroyed, [] { shown.clear(); });
    }
    return *viewer;
}

// Makes the named file the shown one. If it is not found, the file loaded before stays in place.
bool load(const std::string& name) {
    std::string path = locate(name);
    if (path.empty()) return false;
    if (path != shownPath) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        shownFile = parse(bytes.str());
        shownPath = path;
    }
    return true;
}

// The handler behind WinHelp. HELP_QUIT comes first because it needs no file, and it succeeds even
// with no viewer open. A HELP_CONTEXT number the file lacks, like any other command, ends at the
// index.
BOOL winHelp(HWND, LPCSTR file, UINT command, DWORD data) {
    if (command == HELP_QUIT) {
        if (viewer) viewer->close();
        return TRUE;
    }
    if (!file || !load(file)) {
        MessageBox(0, "Die Hilfedatei wurde nicht gefunden.", "Hilfe", MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (command == HELP_CONTEXT && shownFile.topics.count(data)) {
        theViewer().open(Page{Page::TopicPage, static_cast<unsigned>(data), {}});
        return TRUE;
    }
    theViewer().open(Page{});
    return TRUE;
}

}  // namespace

// Reads the help source line by line: ';' starts a comment, '@' a header, and the rest is text of
// the topic begun last. "@290 Kurse" starts topic 290 titled "Kurse", "@index" the index. Text
// before the first header is dropped.
HelpFile parse(const std::string& bytes) {
    HelpFile file;
    Topic* current = nullptr;
    std::stringstream lines(bytes);
    std::string line;
    while (std::getline(lines, line)) {
        // The file is read in binary, so CR LF endings keep their CR. Unless it is removed, an
        // empty line would not count as a paragraph break.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == ';') continue;
        if (!line.empty() && line[0] == '@') {
            if (current) trimEnd(*current);
            std::string head = line.substr(1);
            size_t blank = head.find(' ');
            std::string key = head.substr(0, blank);
            std::string title = blank == std::string::npos ? "" : head.substr(blank + 1);
            if (key == "index") {
                current = &file.index;
            } else {
                char* end = nullptr;
                unsigned long number = std::strtoul(key.c_str(), &end, 10);
                // A key that is no number sets nullptr, which skips the lines up to the next
                // header. A repeated number continues the same topic: its title is replaced and
                // further text is appended.
                current = (end && *end == 0 && !key.empty()) ? &file.topics[static_cast<unsigned>(number)] : nullptr;
            }
            if (current) current->title = title;
            continue;
        }
        if (current) appendLine(*current, line);
    }
    // The last topic has no header after it that would trim it.
    if (current) trimEnd(*current);
    return file;
}

std::string locate(const std::string& name) {
    namespace fs = std::filesystem;
    // A name with a drive or a folder is that file; a bare name is looked for.
    if (name.find_first_of(":\\") != std::string::npos) {
        // A path that leads to no file does not end the search; the folders below are tried next.
        std::string given = drives::hostPath(name);
        if (!given.empty() && fs::is_regular_file(given)) return given;
    }
    std::string base = fs::path(name).filename().string();
    auto findIn = [&](const fs::path& folder) -> std::string {
        // With an error code, a folder that does not exist yields no entries instead of throwing.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error))
            if (entry.is_regular_file() && QString::fromStdString(entry.path().filename().string())
                                                   .compare(QString::fromStdString(base), Qt::CaseInsensitive) == 0)
                return entry.path().string();
        return {};
    };
    // applicationDirPath needs an application object, so without one these two folders are left
    // out.
    if (QCoreApplication::instance()) {
        std::string found = findIn(QCoreApplication::applicationDirPath().toStdString());
        if (!found.empty()) return found;
        // An installed program keeps its help file in the shared data folder of its prefix.
        found = findIn(QCoreApplication::applicationDirPath().toStdString() + "/../share/kurslupe");
        if (!found.empty()) return found;
    }
    std::string found = findIn(platform::dataDirectory());
    if (!found.empty()) return found;
    // The last resort is the name as the drive mapping resolves it; an empty result tells load
    // that there is no such file.
    std::string onDrive = drives::hostPath(name);
    if (!onDrive.empty() && fs::is_regular_file(onDrive)) return onDrive;
    return {};
}

void installViewer() { setWinHelpHandler(winHelp); }

std::string shownTitle() { return shown; }

}  // namespace platform::help
