// winhelp FILE: shows the index of a help file (a DOS path on the drive map, or a name that
// WinHelp looks for) until its window is closed.
#include <QApplication>

#include "ansi.h"
#include "platform/help.h"
#include "win/windows.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kurslupe"));
    if (argc != 2) return 2;
    platform::help::installViewer();
    std::string file = platform::qt::toAnsi(QString::fromLocal8Bit(argv[1]));
    if (!WinHelp(0, file.c_str(), HELP_INDEX, 0)) return 1;
    return QApplication::exec();
}
