// The start report: with the setting [host] report=<file> (KQ_HOST_REPORT) a program writes,
// every message box as it is shown (answered with its default) and, the first time it waits for
// input, what a person would see then: the current drive and directory and each visible
// top-level window with its caption; then it ends. Used to check that an installed program starts on
// its own drive and data without a person at the screen.
#pragma once

#include <string>

namespace platform {

// Installs the hooks when the setting names a file.
void installStartReport();

}  // namespace platform
