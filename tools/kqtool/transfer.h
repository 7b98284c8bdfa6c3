// kqtool transfer: the daily transfer of the Munich exchange pages from the card into the quote
// database, without a display: the acquisition run, the parser and the merge of the program's
// "KQ Börsenkurse" dialog, its questions answered by options. One progress line per page on
// standard output, the program's German messages on standard error, and a summary at the end
// (or the same as one JSON object).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace kqtool {

struct TransferOptions {
    std::string source;          // the card source; empty: the configured one
    bool twice = false;          // "zweifach": two receptions merged (the dialog starts with "einfach")
    std::vector<int> locks;      // exchange pages left out
    bool save = false;           // the answer to "Kurse Speichern ?"
    bool restoreBackup = false;  // the answer to copying a whole backup back
    bool json = false;
    int timeoutSeconds = 900;  // the whole run; no page within it ends it with nothing received
};

enum class TransferResult { done, nothingReceived, refused, failed };

TransferResult transfer(const TransferOptions& options, std::FILE* out);

}  // namespace kqtool
