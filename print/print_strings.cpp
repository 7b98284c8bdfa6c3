#include "print_strings.h"

void registerPrintStrings(HINSTANCE instance) {
    RegisterStrings(instance, {
        {printAbortedText, "'%s' Druck abgebrochen."},
        {printOutOfMemoryText, "Arbeitsspeicher für Druck nicht ausreichend"},
        {printOutOfDiskText, "kein Platz auf Harddisk"},
        {printAppAbortText, "Druck abgebrochen"},
        {printUserAbortText, "Druck abgebrochen im Druck-Manager"},
        {printErrorText, "Error encountered during print."},
        {printErrorCaption, "Fehler Druck "},
    });
}
