// The host's start of a program: WinMain as Windows would call it, with the program's instance
// handle, no previous instance (every Linux process is a session of its own), the command line
// without the program name, and the show command of a normal window.
#include "host.h"

#include <QApplication>
#include <filesystem>
#include <string>

#include "ansi.h"
#include "platform/drives.h"
#include "platform/help.h"
#include "start_report.h"
#include "win/windows.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

namespace platform {
namespace {
constexpr HINSTANCE programInstanceHandle = 1;
}

int runWinMain(int argc, char** argv, const std::function<void()>& services) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kurslupe"));
    services();
    platform::help::installViewer();
    platform::installStartReport();
    std::error_code error;
    platform::drives::startOnDriveOf(std::filesystem::read_symlink("/proc/self/exe", error).string());
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += platform::qt::toAnsi(QString::fromLocal8Bit(argv[i]));
    }
    return WinMain(programInstanceHandle, 0, commandLine.data(), SW_SHOWNORMAL);
}

}  // namespace platform
