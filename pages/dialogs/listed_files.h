// The stored page files and page texts as the page dialogs list, print and delete them.
#pragma once

#include <vector>

inline constexpr const char* cannotDeleteMessage = "Datei kann nicht\ngelöscht werden!";

// A name as the DOS listing gives it (8.3).
struct ListedName {
    char text[15];
};

// The files matching `pattern`, sorted by nameOrder; empty when nothing matches.
std::vector<ListedName> listedNames(const char* pattern);

// Deletes `path`; a file that stays is told (cannotDeleteMessage), the dialog goes on.
void deleteTelling(const char* path);
// Deletes every name in `folder` (the folder ends in a backslash), telling each that stays.
void deleteListed(const char* folder, const std::vector<ListedName>& names);
