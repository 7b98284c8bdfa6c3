// kq_icon_png: writes the main program's icon (resource 2500) as a PNG file for the desktop
// menu of an installed program.
//   kq_icon_png <size> <file.png>
#include <cstdio>
#include <cstdlib>

#include <QGuiApplication>

#include "app/shell/main_resources.h"
#include "platform/icons.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kq_icon_png <size> <file.png>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    HINSTANCE instance = 1;
    registerShellResources(instance);
    if (!platform::icons::writePng(LoadIcon(instance, MAKEINTRESOURCE(programIconId)), std::atoi(argv[1]), argv[2])) {
        std::fprintf(stderr, "kq_icon_png: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
