/*
 * Registers the print texts under their ids for one module instance and remembers that instance,
 * because reportPrintError loads its format and caption through it. Registration therefore has to
 * come before the first print error.
 */
#include "print_strings.h"

namespace {

HINSTANCE stringsInstance = 0;

}  // namespace

HINSTANCE printStringsInstance() { return stringsInstance; }

void registerPrintStrings(HINSTANCE instance) {
    stringsInstance = instance;
    RegisterStrings(instance, {{printAbortedText, "'%s' Druck abgebrochen."},
                               {printOutOfMemoryText, "Arbeitsspeicher für Druck nicht ausreichend"},
                               {printOutOfDiskText, "kein Platz auf Harddisk"},
                               {printAppAbortText, "Druck abgebrochen"},
                               {printUserAbortText, "Druck abgebrochen im Druck-Manager"},
                               {printErrorText, "Error encountered during print."},
                               {printErrorCaption, "Fehler Druck "}});
}
