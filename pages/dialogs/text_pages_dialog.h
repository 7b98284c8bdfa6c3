// Stored text pages: links the page texts of \kq_daten\kq_text\ into one collection file per
// page number ("ppp_alle.txt"), or deletes page texts: one, all, or all subpages of a page.
#pragma once

#include <cstdint>
#include <vector>

#include "app/framework/dialog_base.h"
#include "listed_files.h"

constexpr WORD textPagesTemplateId = 152;
constexpr DWORD textPagesHelpContext = 297;

class TextPagesDialog : public DialogBase {
public:
    TextPagesDialog();

    int16_t InitDialog() override;
    int16_t Command(WORD id, LPARAM lParam) override;

    // Control ids of the template.
    static constexpr int textList = 1000;
    static constexpr int linkBox = 5503;
    static constexpr int deleteBox = 5504;
    static constexpr int allButton = 5550;
    static constexpr int subpagesButton = 5552;
    static constexpr int choiceField = 106;

    char textPath[80] = {};  // the page text worked on
    char listSpec[80] = {};  // after the first listing only its pattern is left
    char selectedName[80] = {};

private:
    using Name = ListedName;
    // The list of "alle" or "alle U_Seiten"; false with neither checked.
    bool checkedList(std::vector<Name>& names) const;
    void relist();
    void link();
    void erase();
};

// Joins the page texts `names` of \kq_daten\kq_text\, in their order, onto the end of the
// collection of the first one's page ("ppp_alle.txt"), passing over the collection itself; each
// text is deleted once it is there in full. One that cannot be opened, read, written or deleted
// is told and stays.
void joinPageTexts(const std::vector<ListedName>& names);

void registerTextPagesTemplate(HINSTANCE instance);
