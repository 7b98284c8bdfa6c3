#include "main_resources.h"

#include <string>

namespace {

const MenuTemplate mainMenu{
    mainMenuId,
    {
        {"Datei",
         {{102, "Kurse ..."}, {104, "Kurse Export ASCII"}, {106, "Kurse Export Archiv"}, {108, "Kurse Import Archiv"},
          {0, nullptr}, {109, "KQ-Daten     ASCII"}, {0, nullptr}, {110, "Beenden"}}},
        {"KQ_Karte", {{202, "KQ Setup"}, {0, nullptr}, {200, "KQ RAM Löschen"}, {204, "KQ Test"}}},
        {"Übertragung",
         {{300, "KQ Seite ..."}, {0, nullptr}, {302, "KQ Börsenkurse"}, {304, "Seiten sperren"}, {306, "Protokoll     "}}},
        {"Analyse",
         {{400, "Tageskurse"}, {405, "Wochenkurse"}, {410, "Kombigrafik"}, {0, nullptr},
          {415, "gleitende Durchschnitte"}, {0, nullptr}, {420, "Gewinner / Verlierer"}}},
        {"Depot",
         {{500, "Neu ..."}, {502, "Öffnen ..."}, {0, nullptr}, {504, "Umbenennen ..."}, {506, "Kopieren ..."},
          {508, "Löschen ..."}}},
        {"Archiv",
         {{600, "Öffnen ..."}, {0, nullptr}, {601, "Umbenennen ..."}, {603, "Kopieren ..."}, {605, "Löschen ..."}}},
        {"Hilfe", {{700, "Index"}, {0, nullptr}, {99, "Über Programm"}}},
    }};

// Palette of the status line bitmaps.
const std::vector<COLORREF> greys{RGB(0, 0, 0), RGB(128, 128, 128), RGB(192, 192, 192), RGB(255, 255, 255)};

// 64 x 20: a light grey bar, white bevel at top and left, dark grey at bottom and right.
std::string statusBarPixels() {
    std::string pixels;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 64; ++x) {
            char c = '2';
            if (y == 0) c = '1';
            else if (y == 1 || x == 0) c = '3';
            else if (y == 19 || x == 63) c = '1';
            pixels += c;
        }
    return pixels;
}

// 10 x 20: a grooved divider.
std::string separatorPixels() {
    std::string pixels;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x) {
            char c = '2';
            if (y == 0) c = '1';
            else if (y == 1) c = '3';
            else if (y >= 3 && y <= 17 && x == 4) c = '1';
            else if (y >= 3 && y <= 17 && x == 5) c = '3';
            pixels += c;
        }
    return pixels;
}

// 32 x 32: a television with a rising quote line.
std::string iconPixels() {
    std::string pixels;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            char c = 'T';
            bool frame = x >= 2 && x <= 29 && y >= 4 && y <= 25;
            bool screen = x >= 5 && x <= 26 && y >= 7 && y <= 22;
            if (frame) c = '1';
            if (screen) c = '4';
            int lineY = 20 - (x - 5) * 11 / 21;
            if (screen && (y == lineY || y == lineY + 1)) c = '5';
            if (y >= 26 && y <= 28 && (x == 8 || x == 23)) c = '0';
            if (y == 29 && x >= 6 && x <= 25) c = '0';
            pixels += c;
        }
    return pixels;
}

}  // namespace

void registerShellResources(HINSTANCE instance) {
    static const std::string bar = statusBarPixels();
    static const std::string separator = separatorPixels();
    static const std::string icon = iconPixels();
    static const BitmapResource statusBar{100, 64, 20, greys, bar.c_str()};
    static const BitmapResource divider{101, 10, 20, greys, separator.c_str()};
    static const IconResource programIcon{
        programIconId, 32, 32,
        {RGB(0, 0, 0), RGB(128, 128, 128), RGB(192, 192, 192), RGB(255, 255, 255), RGB(0, 0, 128), RGB(255, 255, 0)},
        icon.c_str()};

    RegisterMenu(instance, mainMenu);
    RegisterBitmap(instance, statusBar);
    RegisterBitmap(instance, divider);
    RegisterIcon(instance, programIcon);
    RegisterStrings(instance, {
        {1, "Information über das Programm"},
        {2, "Übersicht von vorhandenen Firmen in Dateien."},
        {3, "Ansehen oder Ändern von Kursen"},
        {4, "Export der Kurse in eine Datei im ASCII - Format"},
        {5, "Archivieren der Kurse"},
        {6, "Kurse aus Archiv einlesen"},
        {7, "Behandlung der im Textformat gespeicherten KQ-Seiten"},
        {8, "Programm beenden"},
        {10, "Löscht RAM Speicher auf KQ-Karte"},
        {11, "Einstellungen für Betrieb der KQ-Karte; Arbeitslaufwerk"},
        {12, "Test von KQ-Karte"},
        {20, "Übertragen von beliebigen KQ-Seiten"},
        {21, "Übertragen der Börsenkurse aus BayernText"},
        {22, "Sperren bestimmter Seiten"},
        {23, "Übertragungsprotokoll mit Neu- und Fehlbestand"},
        {30, "Grafische Darstellung der Tageskurse"},
        {31, "Grafische Darstellung der Wochenkurse"},
        {32, "Grafische Darstellung von Tages- und Wochenkursen"},
        {33, "Einstellungen für gleitende Durchschnitte"},
        {34, "Gewinner & Verlierer Chart"},
        {35, "Chartvariante II"},
        {36, "Berechnung der Rendite"},
        {40, "Depot neu anlegen"},
        {41, "Depot öffnen ..."},
        {42, "Depot umbenennen ..."},
        {43, "Depot kopieren ..."},
        {44, "Depot löschen ..."},
        {60, "Depotarchiv öffnen ..."},
        {61, "Depotarchiv umbenennen ..."},
        {62, "Depotarchiv kopieren ..."},
        {63, "Depotarchiv löschen ..."},
        {70, "Lizenzbedingungen & Beschreibung der Funkionen"},
        {71, "Hilfe Information"},
    });
}
