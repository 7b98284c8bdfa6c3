#include "installation.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/framework/messages.h"
#include "source_drive_dialog.h"
#include "win/dos.h"
#include "win/lzexpand.h"
#include "win/windows.h"

const CopyRow copyTable[copyRows] = {
    {":\\kq_inst\\kq_in\\kq_i.ex_", "\\kq_syst\\kq_i.exe"},
    {":\\kq_inst\\kq_in\\kq_help.hl_", "\\kq_syst\\kq_help.hlp"},
    {":\\kq_inst\\kq_in\\bwcc.dl_", "\\kq_syst\\bwcc.dll"},
    {":\\kq_inst\\kq_in\\kq_card.ini", "\\kq_syst\\kq_card.ini"},
    {":\\kq_inst\\kq_in\\bp_daten.qxs", "\\kq_daten\\bp_daten.qxs"},
    {":\\kq_inst\\kq_in\\mn_daten.qx_", "\\kq_daten\\muenchen\\mn_daten.qxs"},
    {":\\kq_inst\\kq_in\\mn_lday.qld", "\\kq_daten\\muenchen\\mn_lday.qld"},
    {":\\kq_inst\\kq_in\\erstes.qxd", "\\kq_daten\\depot\\erstes.qxd"},
    {":\\kq_inst\\kq_in\\erstes.qxa", "\\kq_daten\\depot\\erstes.qxa"},
    {":\\kq_inst\\kq_in\\1010000.pag", "\\kq_daten\\kq_seite\\1010000.pag"},
    {":\\kq_inst\\kq_in\\1140000.pag", "\\kq_daten\\kq_seite\\1140000.pag"},
};

namespace {

constexpr int pathSlot = 50;
constexpr const char* configPath = "\\kq_syst\\kq_card.ini";
constexpr int programRow = 0;
// Lies at the target's root until every file is in place: an installation that was cut off
// (killed, the machine switched off) or could not write a file is finished by the next over the
// directories and files it left, while an existing directory without it is still another
// installation's and stops the copy stage.
constexpr const char* unfinishedMarker = "\\kq_inst.$$$";

void stageMessage(const char* text) { showMessage(text, rejectCaption, MB_OK); }

long freeBytes(int drive) {
    dos::dfree space{};
    dos::getdfree(static_cast<unsigned char>(drive + 1), &space);
    if (space.df_sclus == 0xFFFF) return 0;
    return static_cast<long>(space.df_avail) * static_cast<long>(space.df_sclus) * static_cast<long>(space.df_bsec);
}

bool enoughSpace(int drive) {
    long available = freeBytes(drive);
    if (available >= neededBytes) return true;
    char text[80];
    std::snprintf(text, sizeof text, "Kapazität:\nVorhanden %ld MByte\nBenötigt 10 MByte", available / 1024 / 1024);
    stageMessage(text);
    return false;
}

bool changeDirectory(const char* path) {
    if (dos::chdir(path) == 0) return true;
    stageMessage("kann Verzeichnis nicht ändern");
    return false;
}

bool makeDirectory(const char* name, bool resuming) {
    if (dos::mkdir(name) == 0 || (resuming && dos::access(name, 0) == 0)) return true;
    stageMessage("kann Verzeichnis nicht anlegen");
    return false;
}

bool makeTree(bool resuming) {
    auto make = [resuming](const char* name) { return makeDirectory(name, resuming); };
    return make("kq_daten") && changeDirectory("\\kq_daten") && make("depot") && make("muenchen") && make("kq_seite") &&
           make("kq_text") && changeDirectory("\\kq_daten\\muenchen") && make("archiv") && make("protokol") &&
           changeDirectory("\\") && make("kq_syst") && changeDirectory("\\");
}

// Only a tree the installation makes itself is marked; without the marker (a drive that takes
// no file) it goes on as one that cannot be resumed.
void markUnfinished() {
    if (dos::access("\\kq_daten", 0) == 0 || dos::access("\\kq_syst", 0) == 0) return;
    if (dos::FILE* marker = dos::fopen(unfinishedMarker, "wb")) {
        dos::fclose(marker);
        dos::commitdir(unfinishedMarker);
    }
}

// One row: false when the source cannot be opened or copied; a half-written target is removed.
bool copyFile(char* source, char* target) {
    OFSTRUCT sourceRecord, targetRecord;
    HFILE in = LZOpenFile(source, &sourceRecord, OF_READ);
    if (in < 0) return false;
    HFILE out = LZOpenFile(target, &targetRecord, OF_CREATE);
    if (out < 0) {
        LZClose(in);
        return false;
    }
    LONG copied = CopyLZFile(in, out);
    LZClose(in);
    LZClose(out);
    if (copied < 0) dos::unlink(target);
    return copied >= 0;
}

// Copies every row; the targets of the rows that failed are listed in `missing`.
// The path blocks hold the eleven paths of each side in slots of fixed width.
void copyFiles(std::string& missing, bool& programCopied) {
    char* sourcePaths = new char[copyRows * pathSlot];
    char* targetPaths = new char[copyRows * pathSlot];
    for (int row = 0; row < copyRows; ++row) {
        std::snprintf(sourcePaths + row * pathSlot, pathSlot, "%s%s", sourceDrive, copyTable[row].source);
        std::snprintf(targetPaths + row * pathSlot, pathSlot, "%s", copyTable[row].target);
    }
    LZStart();
    programCopied = true;
    for (int row = 0; row < copyRows; ++row) {
        if (copyFile(sourcePaths + row * pathSlot, targetPaths + row * pathSlot)) continue;
        missing += '\n';
        missing += targetPaths + row * pathSlot;
        if (row == programRow) programCopied = false;
    }
    LZDone();
    delete[] sourcePaths;
    delete[] targetPaths;
}

void writeConfiguration(int targetDrive) {
    char drive[2] = {static_cast<char>('A' + targetDrive), '\0'};
    WritePrivateProfileString("kq_card", "Adresse", "300", configPath);
    WritePrivateProfileString("kq_card", "Warten", "50", configPath);
    WritePrivateProfileString("kq_card", "Laufwerk", drive, configPath);
    WritePrivateProfileString("grafik", "X_Tage", "199", configPath);
    WritePrivateProfileString("grafik", "Y_Tage", "98", configPath);
}

}  // namespace

bool copyStage(int targetDrive) {
    if (!enoughSpace(targetDrive)) return false;
    dos::setdisk(targetDrive);
    if (!changeDirectory("\\")) return false;
    if (dos::access("\\kq_daten\\bp_daten.dat", 0) == 0) {
        stageMessage("Verzeichnis\n'kq_daten'\nlöschen!");
        return false;
    }
    const bool resuming = dos::access(unfinishedMarker, 0) == 0;
    if (!resuming) markUnfinished();
    if (!makeTree(resuming)) return false;

    std::string missing;
    bool programCopied;
    copyFiles(missing, programCopied);
    writeConfiguration(targetDrive);
    // A file that could not be written leaves the tree marked, so that the next run finishes it.
    if (missing.empty()) dos::unlink(unfinishedMarker);
    dos::setdisk(targetDrive);
    // A file that could not be copied is named, and without the program there is nothing to start.
    if (!missing.empty()) stageMessage(("Folgende Dateien konnten nicht kopiert werden:" + missing).c_str());
    return programCopied;
}
