// Directory lists of the dialog manager on the DOS layer: files of a pattern, the
// subdirectories as "[name]" and the drives as "[-c-]", with the current path in a static.
#include <cstring>
#include <string>

#include "text/text.h"
#include "win/dos.h"
#include "win/user.h"

namespace {

// Only A to Z change, by adding 32 ('A' 65 becomes 'a' 97); other bytes, umlauts of the ANSI or
// OEM set among them, pass through as they are.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return s;
}

bool hasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

}  // namespace

// Works by moving there: the drive and directory of pathSpec become current, and the searches
// below then run relative to them. pathSpec gets back only the pattern. Returns 0 when the drive
// or directory cannot be entered, before pathSpec or a control is touched; a drive already
// switched stays switched.
int DlgDirList(HWND dialog, LPSTR pathSpec, int listId, int staticId, UINT attributes) {
    std::string pathText = pathSpec && *pathSpec ? pathSpec : "*.*";
    for (char& c : pathText)
        if (c == '/') c = '\\';
    // A drive letter makes that drive current.
    if (pathText.size() >= 2 && pathText[1] == ':') {
        // The DOS calls count drives differently: for "c:" getdfree takes 3 (1 is A), while
        // setdisk and getdisk use 2 (0 is A).
        char letter = upperAscii(pathText[0]);
        if (letter < 'A' || letter > 'Z') return 0;
        dos::dfree free{};
        dos::getdfree(static_cast<unsigned char>(letter - 'A' + 1), &free);
        // 0xFFFF in df_sclus is how getdfree reports failure. Asking first keeps a missing drive
        // from becoming current.
        if (free.df_sclus == 0xFFFF) return 0;
        dos::setdisk(letter - 'A');
        if (dos::getdisk() != letter - 'A') return 0;
        pathText = pathText.substr(2);
    }
    std::string directory, pattern = pathText;
    size_t slash = pathText.rfind('\\');
    if (slash != std::string::npos) {
        // A slash in first place is the root and must be kept: "\*.txt" gives "\" and "*.txt",
        // while "sub\*.txt" gives "sub" and "*.txt".
        directory = pathText.substr(0, slash == 0 ? 1 : slash);
        pattern = pathText.substr(slash + 1);
    }
    if (!hasWildcard(pattern) && !pattern.empty()) {
        // A name without wildcards that is a directory lists that directory.
        std::string whole =
            directory.empty() ? pattern : (directory == "\\" ? "\\" + pattern : directory + "\\" + pattern);
        dos::ffblk probe{};
        // A search with FA_DIREC finds plain files too, so the attribute of the hit has to be
        // checked.
        if (dos::findfirst(whole.c_str(), &probe, dos::FA_DIREC) == 0 && (probe.ff_attrib & dos::FA_DIREC)) {
            directory = whole;
            pattern = "*.*";
        }
    }
    // Reached with an empty pattern for "c:" or "sub\", where nothing follows the drive or the
    // last slash.
    if (pattern.empty()) pattern = "*.*";
    if (!directory.empty() && dos::chdir(directory.c_str()) != 0) return 0;
    if (pathSpec) std::strcpy(pathSpec, pattern.c_str());  // never longer than what came in

    if (listId) {
        SendDlgItemMessage(dialog, listId, LB_RESETCONTENT, 0, 0);
        dos::ffblk found{};
        // DDL_EXCLUSIVE without a file attribute skips the files, so DDL_DRIVES with it lists
        // drives alone.
        if (!(attributes & DDL_EXCLUSIVE) || (attributes & (DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM | DDL_ARCHIVE))) {
            int fileAttributes = int(attributes & (DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM | DDL_ARCHIVE));
            for (int r = dos::findfirst(pattern.c_str(), &found, fileAttributes); r == 0; r = dos::findnext(&found)) {
                if (found.ff_attrib & dos::FA_DIREC) continue;
                std::string name = lower(found.ff_name);
                SendDlgItemMessage(dialog, listId, LB_ADDSTRING, 0, LPARAM(name.c_str()));
            }
        }
        if (attributes & DDL_DIRECTORY) {
            // A second search over "*.*", so that subdirectories show whatever the file pattern
            // is. "." is dropped, but ".." stays as "[..]", the way up.
            for (int r = dos::findfirst("*.*", &found, dos::FA_DIREC); r == 0; r = dos::findnext(&found)) {
                if (!(found.ff_attrib & dos::FA_DIREC) || std::strcmp(found.ff_name, ".") == 0) continue;
                std::string name = "[" + lower(found.ff_name) + "]";
                SendDlgItemMessage(dialog, listId, LB_ADDSTRING, 0, LPARAM(name.c_str()));
            }
        }
        if (attributes & DDL_DRIVES) {
            for (int d = 1; d <= 26; ++d) {
                dos::dfree free{};
                dos::getdfree(static_cast<unsigned char>(d), &free);
                if (free.df_sclus == 0xFFFF) continue;
                // Drive 3 becomes "[-c-]", the form DlgDirSelect takes apart again.
                std::string name = std::string("[-") + char('a' + d - 1) + "-]";
                SendDlgItemMessage(dialog, listId, LB_ADDSTRING, 0, LPARAM(name.c_str()));
            }
        }
    }
    if (staticId) {
        char cwd[128] = "";
        dos::getcwd(cwd, sizeof cwd);
        SetDlgItemText(dialog, staticId, lower(cwd).c_str());
    }
    return 1;
}

// Turns the selected line back into a path piece and returns TRUE for a drive or directory. The
// buffer's size is not passed, so the caller must provide room. It is emptied first and stays
// empty when nothing is selected.
BOOL DlgDirSelect(HWND dialog, LPSTR buffer, int listId) {
    if (buffer) buffer[0] = 0;
    int index = int(SendDlgItemMessage(dialog, listId, LB_GETCURSEL, 0, 0));
    if (index < 0) return FALSE;
    char line[128] = "";
    // The length is asked before the text is fetched, since line holds 127 characters and the
    // terminator.
    if (SendDlgItemMessage(dialog, listId, LB_GETTEXTLEN, WPARAM(index), 0) >= LRESULT(sizeof line)) return FALSE;
    SendDlgItemMessage(dialog, listId, LB_GETTEXT, WPARAM(index), LPARAM(line));
    std::string text = line, result;
    BOOL isDirectory = FALSE;
    // Drives must be tested before directories, because "[-c-]" fits the bracket test as well and
    // would come out as "-c-\" instead of "c:".
    if (text.size() == 5 && text[0] == '[' && text[1] == '-' && text[3] == '-' && text[4] == ']') {
        result = std::string(1, text[2]) + ":";
        isDirectory = TRUE;
    } else if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
        result = text.substr(1, text.size() - 2) + "\\";
        isDirectory = TRUE;
    } else {
        result = text;
        // "readme" is returned as "readme."; to DOS both name the same file.
        if (result.find('.') == std::string::npos) result += ".";
    }
    if (buffer) std::strcpy(buffer, result.c_str());
    return isDirectory;
}
