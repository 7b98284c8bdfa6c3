/*
 * Loads the ini file's settings into globals once at start-up and offers the file's path to other
 * code. The path is built from startDrive, so readConfiguration records that drive before its
 * first read; switching to the working drive later does not move the file.
 */
#include "config.h"

#include <cstring>

#include "app/framework/messages.h"
#include "quotes/acquisition/exchange_pages.h"
#include "text/text.h"
#include "win/dos.h"
#include "win/windows.h"

char addressText[10];
char driveText[2];
int16_t startDrive;
int16_t workDrive;
int16_t averageDaysX;
int16_t averageDaysY;
char exchangePageTable[exchangePageSlots][5];

namespace {

struct AddressPort {
    const char* text;
    uint16_t port;
};
constexpr AddressPort validAddresses[] = {
    {"100", 0x100}, {"1F0", 0x1F0}, {"200", 0x200}, {"220", 0x220}, {"300", 0x300}, {"3E0", 0x3E0},
};

// Reads a key of at most three characters; false (after the message) when it is present but empty.
bool readKey(const char* section, const char* key, const char* fallback, char* buffer, int size) {
    // The fallback stands in for a missing key only; a key present with no value gives an empty
    // buffer and the message.
    GetPrivateProfileString(section, key, fallback, buffer, size, configFilePath());
    if (buffer[0] != '\0') return true;
    MessageBox(GetFocus(), "nicht gefunden!", defaultCaption, MB_OK);
    return false;
}

int16_t readDecimalKey(const char* section, const char* key, const char* fallback) {
    // Room for three digits and the terminator: "200" fits, while "1000" would be read as "100".
    char text[4];
    return readKey(section, key, fallback, text, sizeof text) ? static_cast<int16_t>(readNumber(text)) : 0;
}

}  // namespace

const char* configFilePath() {
    // Every call rewrites and returns this one buffer; a startDrive of 2 gives "C:" in front of
    // the file name.
    static char path[80];
    path[0] = static_cast<char>('A' + startDrive);
    path[1] = ':';
    std::strcpy(path + 2, configFile);
    return path;
}

uint16_t portForAddress(const char* text) {
    for (const auto& entry : validAddresses)
        if (nameOrder(text, entry.text) == 0) return entry.port;
    return 0;
}

void readConfiguration() {
    startDrive = static_cast<int16_t>(dos::getdisk());
    char text[4];
    GetPrivateProfileString("kq_card", "Adresse", "300", text, sizeof text, configFilePath());
    if (text[0] != '\0') {
        std::strcpy(addressText, text);
        portBase = portForAddress(addressText);
        if (portBase == 0) MessageBox(GetFocus(), "Adresse falsch!\nin SetUp richtigstellen!", defaultCaption, MB_OK);
    }

    waitCount = readDecimalKey("kq_card", "Warten", "1");

    bool haveDrive = readKey("kq_card", "Laufwerk", "C", driveText, sizeof driveText);
    if (haveDrive) {
        // The two-byte buffer keeps one letter, so "D:" is read as "D" and gives drive 3.
        workDrive = static_cast<int16_t>(driveText[0] - 'A');
        dos::setdisk(workDrive);
    }

    averageDaysX = readDecimalKey("grafik", "x_Tage", "200");
    averageDaysY = readDecimalKey("grafik", "y_Tage", "99");

    startPageTableInto(exchangePageTable);
}
