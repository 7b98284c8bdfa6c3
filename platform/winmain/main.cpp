// The host's entry point. It sets up the Qt application and the platform's services, then
// runs the program's WinMain as Windows would start it: with the program's instance handle,
// no previous instance (every Linux process is a session of its own), the command line
// without the program name, and the show command of a normal window.
#include <QApplication>
#include <string>

#include "ansi.h"
#include "platform/help.h"
#include "platform/printers.h"
#include "win/windows.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

namespace {
constexpr HINSTANCE programInstanceHandle = 1;
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kurslupe"));
    platform::registerPrinterDrivers();
    platform::help::installViewer();
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += platform::qt::toAnsi(QString::fromLocal8Bit(argv[i]));
    }
    return WinMain(programInstanceHandle, 0, commandLine.data(), SW_SHOWNORMAL);
}
