/*
 * Offers both teletext page dialogs as one constant table of entries.
 */
#include "pages_dialogs.h"

#include "page_dialog.h"
#include "text_pages_dialog.h"

namespace {

constexpr DialogEntry dialogs[] = {
    dialogEntry<PageDialog>(pageDialogTemplateId, pageDialogHelpContext, registerPageDialogTemplate),
    dialogEntry<TextPagesDialog>(textPagesTemplateId, textPagesHelpContext, registerTextPagesTemplate),
};

}  // namespace

// The span stays valid because the table has static storage.
std::span<const DialogEntry> pagesDialogs() { return dialogs; }
