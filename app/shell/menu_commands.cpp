/*
 * Holds the command table from which the menu and the hint strings are built, and looks up a
 * command's hint number in it. The hint travels in two steps: menuHintString turns a command id
 * into a string number, and the status line loads the text registered under that number. Ids and
 * hint numbers are independent, so both must be unique across the two tables.
 */
#include "menu_commands.h"

using namespace command;

namespace {

// Id 0 marks the line as no command, and hint 0 keeps it out of the string table.
constexpr MenuCommand separator{0, nullptr, 0, nullptr};

}  // namespace

// The order of the popups matters beyond their looks: the main window takes the popup at position
// 4, "Depot", for its window list, and start-up keeps the one at position 0. A hint should stay
// below 128 characters, the size of the buffer the status line loads it into.
const std::vector<MenuCommandPopup> menuCommands{
    {"Datei",
     {{quotes, "Kurse ...", 3, "Ansehen oder Ändern von Kursen"},
      {exportAscii, "Kurse Export ASCII", 4, "Export der Kurse in eine Datei im ASCII - Format"},
      {exportArchive, "Kurse Export Archiv", 5, "Archivieren der Kurse"},
      {importArchive, "Kurse Import Archiv", 6, "Kurse aus Archiv einlesen"},
      separator,
      {storedTexts, "KQ-Daten     ASCII", 7, "Behandlung der im Textformat gespeicherten KQ-Seiten"},
      separator,
      {quit, "Beenden", 8, "Programm beenden"}}},
    {"KQ_Karte",
     {{cardSetup, "KQ Setup", 11, "Einstellungen für Betrieb der KQ-Karte; Arbeitslaufwerk"},
      separator,
      {cardClear, "KQ RAM Löschen", 10, "Löscht RAM Speicher auf KQ-Karte"},
      {cardTest, "KQ Test", 12, "Test von KQ-Karte"}}},
    {"Übertragung",
     {{page, "KQ Seite ...", 20, "Übertragen von beliebigen KQ-Seiten"},
      separator,
      {acquisition, "KQ Börsenkurse", 21, "Übertragen der Börsenkurse aus BayernText"},
      {pageLocks, "Seiten sperren", 22, "Sperren bestimmter Seiten"},
      {protocol, "Protokoll     ", 23, "Übertragungsprotokoll mit Neu- und Fehlbestand"}}},
    {"Analyse",
     {{dailyChart, "Tageskurse", 30, "Grafische Darstellung der Tageskurse"},
      {weeklyChart, "Wochenkurse", 31, "Grafische Darstellung der Wochenkurse"},
      {combinedChart, "Kombigrafik", 32, "Grafische Darstellung von Tages- und Wochenkursen"},
      separator,
      {averages, "gleitende Durchschnitte", 33, "Einstellungen für gleitende Durchschnitte"},
      separator,
      {winnersLosers, "Gewinner / Verlierer", 34, "Gewinner & Verlierer Chart"}}},
    {"Depot",
     {{depotNew, "Neu ...", 40, "Depot neu anlegen"},
      {depotOpen, "Öffnen ...", 41, "Depot öffnen ..."},
      separator,
      {depotRename, "Umbenennen ...", 42, "Depot umbenennen ..."},
      {depotCopy, "Kopieren ...", 43, "Depot kopieren ..."},
      {depotDelete, "Löschen ...", 44, "Depot löschen ..."}}},
    {"Archiv",
     {{archiveOpen, "Öffnen ...", 60, "Depotarchiv öffnen ..."},
      separator,
      {archiveRename, "Umbenennen ...", 61, "Depotarchiv umbenennen ..."},
      {archiveCopy, "Kopieren ...", 62, "Depotarchiv kopieren ..."},
      {archiveDelete, "Löschen ...", 63, "Depotarchiv löschen ..."}}},
    {"Hilfe",
     {{helpIndex, "Index", 70, "Lizenzbedingungen & Beschreibung der Funkionen"},
      separator,
      {about, "Über Programm", 1, "Information über das Programm"}}},
};

const std::vector<MenuCommand> unlistedCommandHints{
    {100, nullptr, 2, "Übersicht von vorhandenen Firmen in Dateien."},
    {425, nullptr, 35, "Chartvariante II"},
    {430, nullptr, 36, "Berechnung der Rendite"},
};

// The menu is searched first, then the unlisted hints, and the first match wins: 405 gives 31 from
// "Analyse", 425 is found in the second table and gives 35. The test for 0 keeps separators from
// matching, so id 0 runs through to the final 0.
UINT menuHintString(WORD id) {
    for (const MenuCommandPopup& popup : menuCommands)
        for (const MenuCommand& line : popup.lines)
            if (line.id == id && id != 0) return line.hint;
    for (const MenuCommand& line : unlistedCommandHints)
        if (line.id == id) return line.hint;
    return 0;
}
