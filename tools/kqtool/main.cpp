// kqtool: the quote database and the depots of Kurslupe from the command line, without a
// display. See its manual page (packaging/man/kqtool.1) for the commands.
//
// Exit codes: 0 done (check: no problem found; transfer: saved, or without --save worked out),
// 1 check found problems, 2 wrong usage, 3 refused (no such drive, database, exchange,
// security, depot or card source; a file not whole; another program writing), 4 failed (a file
// could not be written, the card failed), 5 nothing received (transfer).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "check.h"
#include "exports.h"
#include "platform/drives.h"
#include "transfer.h"
#include "win/dos.h"
#include "win/kernel.h"

namespace {

constexpr int done = 0, problemsFound = 1, wrongUsage = 2, refused = 3, failed = 4, nothingReceived = 5;

const char* const usage =
    "usage: kqtool check [DRIVE] [--settle]\n"
    "       kqtool transfer [--drive D] [--source SOURCE] [--reception einfach|zweifach]\n"
    "                       [--lock PAGE]... [--save] [--restore-backup] [--json] [--timeout SECONDS]\n"
    "       kqtool export prices [--drive D] [--exchange mn] [--security NUMBER|NAME]\n"
    "                            [--since YYYY-MM-DD] [--until YYYY-MM-DD] [--output FILE]\n"
    "       kqtool export depot NAME [--drive D] [--output FILE]\n"
    "       kqtool export sales NAME [--drive D] [--output FILE]\n";

struct Arguments {
    std::vector<std::string> words;  // in order, the options taken out
    std::string drive, output, exchange = "mn", security, since, until, reception = "einfach", timeout = "900";
    kqtool::TransferOptions transfer;
    bool settle = false;
};

// Takes the options out of the arguments; false for one that is unknown or lacks its value.
bool parse(int argc, char** argv, Arguments& a) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        std::string* value = word == "--drive"       ? &a.drive
                             : word == "--output"    ? &a.output
                             : word == "--exchange"  ? &a.exchange
                             : word == "--security"  ? &a.security
                             : word == "--since"     ? &a.since
                             : word == "--until"     ? &a.until
                             : word == "--source"    ? &a.transfer.source
                             : word == "--reception" ? &a.reception
                             : word == "--timeout"   ? &a.timeout
                                                     : nullptr;
        if (value) {
            if (++i == argc) return false;
            *value = argv[i];
        } else if (word == "--lock") {
            if (++i == argc) return false;
            char* end = nullptr;
            a.transfer.locks.push_back(int(std::strtol(argv[i], &end, 10)));
            if (*end || end == argv[i]) return false;
        } else if (word == "--settle" || word == "--save" || word == "--restore-backup" || word == "--json") {
            (word == "--settle" ? a.settle
             : word == "--save" ? a.transfer.save
             : word == "--json" ? a.transfer.json
                                : a.transfer.restoreBackup) = true;
        } else if (word.rfind("--", 0) == 0) {
            return false;
        } else {
            a.words.push_back(word);
        }
    }
    return true;
}

// The working drive the program would use: the configuration's "Laufwerk", or C.
std::string configuredDrive() {
    char text[4] = {};
    GetPrivateProfileString("kq_card", "Laufwerk", "C", text, sizeof text, "C:\\kq_syst\\kq_card.ini");
    return text[0] ? std::string(1, text[0]) : "C";
}

// Makes the drive current; false (with the message) when it is no drive of the map.
bool useDrive(std::string drive) {
    if (drive.empty()) drive = configuredDrive();
    const char letter = char(std::toupper(static_cast<unsigned char>(drive[0])));
    if ((drive.size() != 1 && drive != std::string(1, drive[0]) + ":") || !platform::drives::map().count(letter)) {
        std::fprintf(stderr, "kqtool: drive %s is not in the drive map (drives.ini or KQ_DRIVES)\n", drive.c_str());
        return false;
    }
    dos::setdisk(letter - 'A');
    return true;
}

// "YYYY-MM-DD" as a packed date; false for any other text.
bool isoDate(const std::string& text, PackedDate& date) {
    int y = 0, m = 0, d = 0;
    char end = 0;
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &end) != 3) return false;
    date = packDate(y, m, d);
    return m >= 1 && m <= 12 && d >= 1 && d <= 31;
}

int check(const Arguments& a) {
    if (a.words.size() > 2) return wrongUsage;
    if (!useDrive(a.words.size() == 2 ? a.words[1] : a.drive)) return refused;
    const std::vector<kqtool::Finding> findings = kqtool::checkDatabase(a.settle);
    for (const kqtool::Finding& f : findings) std::printf("%s: %s\n", f.file.c_str(), f.problem.c_str());
    std::printf("%zu problem%s found\n", findings.size(), findings.size() == 1 ? "" : "s");
    return findings.empty() ? done : problemsFound;
}

int exportTo(const Arguments& a) {
    if (a.words.size() < 2) return wrongUsage;
    const std::string& what = a.words[1];
    const bool withName = what == "depot" || what == "sales";
    if ((what != "prices" && !withName) || a.words.size() != (withName ? 3u : 2u)) return wrongUsage;
    kqtool::PriceSelection selection;
    selection.exchange = a.exchange;
    selection.security = a.security;
    if ((!a.since.empty() && !isoDate(a.since, selection.since)) ||
        (!a.until.empty() && !isoDate(a.until, selection.until))) {
        std::fprintf(stderr, "kqtool: dates are written YYYY-MM-DD\n");
        return wrongUsage;
    }
    if (!useDrive(a.drive)) return refused;
    std::FILE* out = a.output.empty() ? stdout : std::fopen(a.output.c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "kqtool: cannot write %s\n", a.output.c_str());
        return failed;
    }
    const std::string problem = what == "prices"  ? kqtool::exportPrices(selection, out)
                                : what == "depot" ? kqtool::exportDepot(a.words[2], out)
                                                  : kqtool::exportSales(a.words[2], out);
    const bool closed = out == stdout ? std::fflush(out) == 0 : std::fclose(out) == 0;
    if (!problem.empty()) {
        std::fprintf(stderr, "kqtool: %s\n", problem.c_str());
        if (out != stdout) std::remove(a.output.c_str());  // no half an export under its name
        return problem.find("could not be written") != std::string::npos ? failed : refused;
    }
    return closed ? done : failed;
}

int transfer(Arguments& a) {
    if (a.words.size() != 1 || (a.reception != "einfach" && a.reception != "zweifach")) return wrongUsage;
    a.transfer.twice = a.reception == "zweifach";
    char* end = nullptr;
    a.transfer.timeoutSeconds = int(std::strtol(a.timeout.c_str(), &end, 10));
    if (*end || a.transfer.timeoutSeconds <= 0) return wrongUsage;
    if (!useDrive(a.drive)) return refused;
    switch (kqtool::transfer(a.transfer, stdout)) {
    case kqtool::TransferResult::done: return done;
    case kqtool::TransferResult::nothingReceived: return nothingReceived;
    case kqtool::TransferResult::refused: return refused;
    case kqtool::TransferResult::failed: break;
    }
    return failed;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments a;
    int result = wrongUsage;
    if (parse(argc, argv, a) && !a.words.empty()) {
        if (a.words[0] == "check") result = check(a);
        else if (a.words[0] == "export") result = exportTo(a);
        else if (a.words[0] == "transfer") result = transfer(a);
    }
    if (result == wrongUsage) std::fputs(usage, stderr);
    return result;
}
