// "Seiten Sperren": excludes one of the eleven exchange pages from the following acquisitions
// of this run by emptying its slot of exchangePageTable.
#pragma once

#include <cstdint>

#include "app/framework/dialog_base.h"

constexpr WORD pageLocksTemplateId = 104;
constexpr DWORD pageLocksHelpContext = 291;

class PageLocksDialog : public DialogBase {
public:
    PageLocksDialog();

    int16_t InitDialog() override;
    int16_t Command(WORD id, LPARAM lParam) override;

    static constexpr int pageCount = 11;
    static constexpr int firstPage = 432;
    static constexpr int firstLabel = 400;  // label 400 + i shows page 432 + i
    static constexpr int firstBox = 420;    // box 420 + i belongs to label 400 + i

    // The label of the page unchecked last in this dialog; 0 while none is.
    int16_t uncheckedLabel = 0;
};

void registerPageLocksTemplate(HINSTANCE instance);
