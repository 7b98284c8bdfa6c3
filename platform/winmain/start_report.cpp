/*
 * Two hooks append to one text file: a line for each message box, then one closing snapshot of
 * drive, directory and windows. Both reopen the file in append mode, so installStartReport empties
 * it first. Without a configured name no hook is set.
 */
#include "start_report.h"

#include <fstream>

#include "platform/config.h"
#include "user_control.h"
#include "win/dos.h"
#include "win/windows.h"

namespace platform {
namespace {

std::string reportFile;
bool written = false;

// Message boxes go into the report at once: a program may end right after one.
void reportMessageBox(const MessageBoxInfo& box) {
    std::ofstream out(reportFile, std::ios::binary | std::ios::app);
    out << "message \"" << box.caption << "\" \"" << box.text << "\"\n";
}

void writeReport() {
    std::ofstream out(reportFile, std::ios::binary | std::ios::app);
    char directory[80] = {};
    dos::getcwd(directory, sizeof directory);
    // getdisk counts drives from 0, so 2 is written as C.
    out << "drive " << char('A' + dos::getdisk()) << "\n";
    out << "directory " << directory << "\n";
    for (HWND hwnd = 1; hwnd < 0x2000; ++hwnd) {
        if (!IsWindow(hwnd) || GetParent(hwnd) != 0 || (windowStyle(hwnd) & WS_CHILD) || !IsWindowVisible(hwnd))
            continue;
        char caption[256] = {};
        GetWindowText(hwnd, caption, sizeof caption);
        out << "window " << windowClassName(hwnd) << " \"" << caption << "\"\n";
    }
}

}  // namespace

void installStartReport() {
    reportFile = configValue("host", "report");
    if (reportFile.empty()) return;
    std::ofstream(reportFile, std::ios::binary | std::ios::trunc);
    setMessageBoxHook([](const MessageBoxInfo& box) {
        reportMessageBox(box);
        return box.defaultAnswer;
    });
    setIdleHook([](bool blocking) {
        // A non-blocking call is no wait for input and must not trigger the snapshot. The flag
        // keeps later blocking calls from adding a second one.
        if (!blocking || written) return;
        written = true;
        writeReport();
        PostQuitMessage(0);
    });
}

}  // namespace platform
