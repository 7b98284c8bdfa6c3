/*
 * Lists the card's setup and test dialogs in a constant table, whose static lifetime keeps the
 * returned span valid.
 */
#include "card_dialogs.h"

#include "card_setup_dialog.h"
#include "card_test_dialog.h"

namespace {

constexpr DialogEntry dialogs[] = {
    dialogEntry<CardSetupDialog>(cardSetupTemplateId, 0, registerCardSetupTemplate),
    dialogEntry<CardTestDialog>(cardTestTemplateId, cardTestHelpContext, registerCardTestTemplate),
};

}  // namespace

std::span<const DialogEntry> cardDialogs() { return dialogs; }
