/*
 * Collects directory matches into a sorted list and deletes files by name, with a message for each
 * one that cannot be removed.
 */
#include "listed_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/framework/messages.h"
#include "text/text.h"
#include "win/dos.h"
#include "win/windows.h"

std::vector<ListedName> listedNames(const char* pattern) {
    std::vector<ListedName> names;
    dos::ffblk block;
    // Both calls return 0 while they fill the block, so a pattern without a match skips the loop.
    for (int found = dos::findfirst(pattern, &block, 0); found == 0; found = dos::findnext(&block)) {
        ListedName name{};
        copyText(name.text, block.ff_name);
        names.push_back(name);
    }
    std::sort(names.begin(), names.end(),
              [](const ListedName& a, const ListedName& b) { return nameOrder(a.text, b.text) < 0; });
    return names;
}

void deleteTelling(const char* path) {
    if (dos::unlink(path) != 0) showMessage(cannotDeleteMessage, defaultCaption, MB_ICONINFORMATION);
}

void deleteListed(const char* folder, const std::vector<ListedName>& names) {
    for (const ListedName& name : names) {
        char path[80];
        // The listing gives bare names, so the folder goes in front; a failed deletion does not
        // end the loop.
        std::snprintf(path, sizeof path, "%s%s", folder, name.text);
        deleteTelling(path);
    }
}
