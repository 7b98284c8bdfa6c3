#include "text_pages_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/framework/dialog_idioms.h"
#include "app/framework/messages.h"
#include "app/state/handover.h"
#include "text/text.h"
#include "win/dos.h"
#include "win/windows.h"

namespace {

constexpr const char* textFolder = "\\kq_daten\\kq_text\\";
constexpr const char* cannotOpen = "kann nicht öffnen";
constexpr const char* cannotWrite = "kann nicht schreiben";
constexpr const char* cannotRead = "kann nicht lesen";

// folder + the first `length` characters of `name` + `tail`, cut to the 80 bytes of a path.
void folderPath(char* path, const char* name, size_t length, const char* tail) {
    copyText(path, 80, std::string(textFolder) + std::string(name, strnlen(name, length)) + tail);
}

}  // namespace

TextPagesDialog::TextPagesDialog() : DialogBase(textPagesTemplateId) {}

int16_t TextPagesDialog::InitDialog() {
    checkButton(hwnd, linkBox, true);
    checkButton(hwnd, subpagesButton, true);
    folderPath(listSpec, "", 0, "*.txt");
    // The listing makes kq_text the current directory and leaves only the pattern here.
    DlgDirList(hwnd, listSpec, textList, 0, DDL_READWRITE);
    SetDlgItemText(hwnd, choiceField, listSpec);
    EnableWindow(GetDlgItem(hwnd, IDOK), FALSE);
    return 1;
}

int16_t TextPagesDialog::Command(WORD id, LPARAM lParam) {
    WORD code = HIWORD(lParam);
    switch (id) {
    case textList:
        if (code != LBN_SELCHANGE || SendDlgItemMessage(hwnd, textList, LB_GETCURSEL, 0, 0) == LB_ERR) return 1;
        DlgDirSelect(hwnd, selectedName, textList);
        copyText(selectedPageFile, selectedName);
        SetDlgItemText(hwnd, choiceField, selectedName);
        folderPath(textPath, selectedName, sizeof selectedName, "");
        EnableWindow(GetDlgItem(hwnd, IDOK), TRUE);
        return 1;
    case linkBox:
    case deleteBox: {
        // Linking starts with all subpages of the page, deleting with the one text.
        bool linking =
            id == linkBox ? IsDlgButtonChecked(hwnd, linkBox) != 0 : IsDlgButtonChecked(hwnd, deleteBox) == 0;
        checkButton(hwnd, id == linkBox ? deleteBox : linkBox, id == linkBox ? !linking : linking);
        checkButton(hwnd, allButton, false);
        checkButton(hwnd, subpagesButton, linking);
        return 1;
    }
    case allButton: checkButton(hwnd, subpagesButton, false); return 1;
    case subpagesButton: checkButton(hwnd, allButton, false); return 1;
    case IDOK:
        EnableWindow(GetDlgItem(hwnd, IDOK), FALSE);
        if (IsDlgButtonChecked(hwnd, linkBox)) link();
        if (IsDlgButtonChecked(hwnd, deleteBox)) erase();
        SetDlgItemText(hwnd, choiceField, listSpec);
        return 1;
    case IDCANCEL: EndDialog(hwnd, dialogCancel); return 1;
    case IDHELP: showHelp(textPagesHelpContext); return 1;
    default: return 1;
    }
}

bool TextPagesDialog::checkedList(std::vector<Name>& names) const {
    char pattern[80];
    if (IsDlgButtonChecked(hwnd, allButton)) folderPath(pattern, "", 0, "*.txt");
    else if (IsDlgButtonChecked(hwnd, subpagesButton)) folderPath(pattern, selectedPageFile, 3, "*.txt");
    else return false;
    names = listedNames(pattern);
    return true;
}

void TextPagesDialog::relist() {
    DlgDirList(hwnd, listSpec, textList, 0, DDL_READWRITE);
    SetDlgItemText(hwnd, choiceField, listSpec);
}

namespace {

// Appends the page text at `pagePath` to the collection; false (told) when it did not reach it
// in full.
bool append(const char* collectionPath, const char* pagePath) {
    dos::FILE* collection = dos::fopen(collectionPath, "a");
    if (!collection) {
        showMessage(collectionPath, cannotOpen, MB_ICONSTOP);
        return false;
    }
    dos::FILE* page = dos::fopen(pagePath, "r");
    if (!page) {
        showMessage(pagePath, cannotOpen, MB_ICONSTOP);
        dos::fclose(collection);
        return false;
    }
    // Each row of a page text ends in CR LF and one more CR. The text-mode read gives the
    // CR LF back as a line feed; the lone CR is dropped, so that the collection is a plain
    // DOS text file with one CR LF per row.
    for (int c = dos::fgetc(page); c != EOF; c = dos::fgetc(page))
        if (c != '\r') dos::fputc(c, collection);
    // The loop ends at the end of the text and at a read error alike.
    const bool read = dos::ferror(page) == 0;
    dos::fclose(page);
    bool written = dos::ferror(collection) == 0;
    if (dos::fclose(collection) != 0) written = false;
    // A text that did not reach the collection in full must not be deleted afterwards.
    if (!read) showMessage(pagePath, cannotRead, MB_ICONSTOP);
    else if (!written) showMessage(collectionPath, cannotWrite, MB_ICONSTOP);
    return read && written;
}

}  // namespace

void joinPageTexts(const std::vector<ListedName>& names) {
    if (names.empty()) return;
    char collectionName[16];
    std::strncpy(collectionName, names.front().text, 3);
    collectionName[3] = '\0';
    std::strcat(collectionName, "_alle.txt");
    char collectionPath[80];
    folderPath(collectionPath, collectionName, sizeof collectionName, "");
    for (const ListedName& name : names) {
        if (nameOrder(name.text, collectionName) == 0) continue;
        char path[80];
        folderPath(path, name.text, sizeof name.text, "");
        if (append(collectionPath, path) && dos::unlink(path) != 0)
            showMessage(cannotDeleteMessage, defaultCaption, MB_ICONSTOP);
    }
}

void TextPagesDialog::link() {
    std::vector<Name> names;
    if (checkedList(names)) joinPageTexts(names);
    relist();
}

void TextPagesDialog::erase() {
    std::vector<Name> names;
    if (checkedList(names)) deleteListed(textFolder, names);
    else deleteTelling(textPath);
    relist();
    EnableWindow(GetDlgItem(hwnd, IDOK), FALSE);
}
