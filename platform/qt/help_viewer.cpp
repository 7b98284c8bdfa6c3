// The help viewer: one window with the index and the topics of the help file WinHelp names.
#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ansi.h"
#include "platform/config.h"
#include "platform/drives.h"
#include "platform/help.h"
#include "user_control.h"
#include "win/dos.h"

namespace platform::help {

namespace {

QPointer<QTextBrowser> viewer;
HelpFile shownFile;
std::string shownPath;
std::string shown;

void appendLine(Topic& topic, const std::string& line) {
    if (line.empty()) {
        if (!topic.text.empty() && topic.text.substr(topic.text.size() > 1 ? topic.text.size() - 2 : 0) != "\n\n")
            topic.text += "\n\n";
        return;
    }
    if (!topic.text.empty() && topic.text.back() != '\n') topic.text += ' ';
    topic.text += line;
}

void trimEnd(Topic& topic) {
    while (!topic.text.empty() && topic.text.back() == '\n') topic.text.pop_back();
}

QString html(const std::string& ansi) { return qt::fromAnsi(ansi).toHtmlEscaped(); }

QString pageOf(const Topic& topic, bool withLinks) {
    QString page = QStringLiteral("<h2>%1</h2>").arg(html(topic.title));
    std::string text = topic.text;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find("\n\n", start);
        std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!paragraph.empty()) page += QStringLiteral("<p>%1</p>").arg(html(paragraph));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    if (withLinks) {
        page += QStringLiteral("<ul>");
        for (const auto& [number, t] : shownFile.topics)
            page += QStringLiteral("<li><a href=\"topic:%1\">%2</a></li>").arg(number).arg(html(t.title));
        page += QStringLiteral("</ul>");
    }
    return page;
}

void show(const Topic& topic, bool index) {
    if (!viewer) {
        viewer = new QTextBrowser;
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->setOpenLinks(false);
        viewer->resize(520, 480);
        QObject::connect(viewer, &QTextBrowser::anchorClicked, [](const QUrl& url) {
            unsigned number = url.path().toUInt();
            auto it = shownFile.topics.find(number);
            if (it != shownFile.topics.end()) show(it->second, false);
        });
        QObject::connect(viewer, &QObject::destroyed, [] { shown.clear(); });
    }
    shown = topic.title;
    viewer->setWindowTitle(QStringLiteral("Hilfe - %1").arg(qt::fromAnsi(topic.title)));
    viewer->setAccessibleName(viewer->windowTitle());
    viewer->setHtml(pageOf(topic, index));
    viewer->show();
    viewer->raise();
}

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

BOOL winHelp(HWND, LPCSTR file, UINT command, DWORD data) {
    if (command == HELP_QUIT) {
        if (viewer) viewer->close();
        return TRUE;
    }
    if (!file || !load(file)) {
        MessageBox(0, "Die Hilfedatei wurde nicht gefunden.", "Hilfe", MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (command == HELP_CONTEXT) {
        auto it = shownFile.topics.find(data);
        if (it != shownFile.topics.end()) {
            show(it->second, false);
            return TRUE;
        }
    }
    show(shownFile.index, true);
    return TRUE;
}

}  // namespace

HelpFile parse(const std::string& bytes) {
    HelpFile file;
    Topic* current = nullptr;
    std::stringstream lines(bytes);
    std::string line;
    while (std::getline(lines, line)) {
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
                current = (end && *end == 0 && !key.empty()) ? &file.topics[static_cast<unsigned>(number)] : nullptr;
            }
            if (current) current->title = title;
            continue;
        }
        if (current) appendLine(*current, line);
    }
    if (current) trimEnd(*current);
    return file;
}

std::string locate(const std::string& name) {
    namespace fs = std::filesystem;
    // A name with a drive or a folder is that file; a bare name is looked for.
    if (name.find_first_of(":\\") != std::string::npos) {
        std::string given = drives::hostPath(name);
        if (!given.empty() && fs::is_regular_file(given)) return given;
    }
    std::string base = fs::path(name).filename().string();
    auto findIn = [&](const fs::path& folder) -> std::string {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error))
            if (entry.is_regular_file() && QString::fromStdString(entry.path().filename().string())
                                                   .compare(QString::fromStdString(base), Qt::CaseInsensitive) == 0)
                return entry.path().string();
        return {};
    };
    if (QCoreApplication::instance()) {
        std::string found = findIn(QCoreApplication::applicationDirPath().toStdString());
        if (!found.empty()) return found;
        // An installed program keeps its help file in the shared data folder of its prefix.
        found = findIn(QCoreApplication::applicationDirPath().toStdString() + "/../share/kurslupe");
        if (!found.empty()) return found;
    }
    std::string found = findIn(platform::dataDirectory());
    if (!found.empty()) return found;
    std::string onDrive = drives::hostPath(name);
    if (!onDrive.empty() && fs::is_regular_file(onDrive)) return onDrive;
    return {};
}

void installViewer() { setWinHelpHandler(winHelp); }

std::string shownTitle() { return shown; }

}  // namespace platform::help
